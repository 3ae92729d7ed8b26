#pragma once

#include "toolkit/Events.h"
#include "toolkit/TForm.h"

class TImage;
class TLabel;
class TEdit;
class TButton;

// The main window: four pictures that name themselves when pressed, four number
// boxes and the button that writes their mean into the fifth.
class TForm1 : public TForm {
    Q_OBJECT
public:
    // screenDpi 0 asks the screen.
    explicit TForm1(QWidget* owner = nullptr, int screenDpi = 0);

    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image4 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TImage* Image3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TLabel* Label8 = nullptr;
    TEdit* Edit5 = nullptr;
    TButton* Button1 = nullptr;

    void Image4MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image2MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image3MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Button1Click(QObject* Sender);

private:
    void PublishHandlers();
    void BindFields();
    template <class Control> void Bind(Control*& field, const char* name);
};

// The main window, set while it is being built and reset if building fails.
extern TForm1* Form1;
