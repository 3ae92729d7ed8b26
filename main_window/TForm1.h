#pragma once

#include "toolkit/controls/Events.h"
#include "toolkit/controls/TButton.h"
#include "toolkit/controls/TEdit.h"
#include "toolkit/controls/TForm.h"
#include "toolkit/controls/TImage.h"
#include "toolkit/controls/TLabel.h"

// The main window: four pictures that name themselves when pressed, four number
// boxes and the button that writes their mean into the fifth.
class TForm1 : public TForm {
    Q_OBJECT
public:
    // screenDpi 0 asks the screen.
    explicit TForm1(QWidget* owner = nullptr, int screenDpi = 0);

    MEAN_PUBLISHED(TImage, Image1);
    MEAN_PUBLISHED(TImage, Image2);
    MEAN_PUBLISHED(TImage, Image4);
    MEAN_PUBLISHED(TLabel, Label1);
    MEAN_PUBLISHED(TLabel, Label2);
    MEAN_PUBLISHED(TLabel, Label3);
    MEAN_PUBLISHED(TImage, Image3);
    MEAN_PUBLISHED(TLabel, Label4);
    MEAN_PUBLISHED(TLabel, Label5);
    MEAN_PUBLISHED(TLabel, Label6);
    MEAN_PUBLISHED(TLabel, Label7);
    MEAN_PUBLISHED(TEdit, Edit1);
    MEAN_PUBLISHED(TEdit, Edit2);
    MEAN_PUBLISHED(TEdit, Edit3);
    MEAN_PUBLISHED(TEdit, Edit4);
    MEAN_PUBLISHED(TLabel, Label8);
    MEAN_PUBLISHED(TEdit, Edit5);
    MEAN_PUBLISHED(TButton, Button1);

    void Image4MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image2MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image3MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Button1Click(QObject* Sender);

private:
    void PublishHandlers();
};

// The main window, set once it is built; null while it is being built and if
// building fails.
extern TForm1* Form1;
