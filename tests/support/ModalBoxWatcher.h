#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <functional>

// Armed before an action that may raise error boxes: each box that comes up is
// recorded and then closed with the given key (0: a click on its OK button).
class ModalBoxWatcher : public QObject {
public:
    struct Seen {
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttonCount = 0;
        bool applicationModal = false;
    };

    // Runs while a box is up, before it is closed.
    using WhileShown = std::function<void(QMessageBox* box)>;

    explicit ModalBoxWatcher(int closingKey = Qt::Key_Return, WhileShown whileShown = {})
        : closingKey_(closingKey), whileShown_(std::move(whileShown)) {
        connect(&timer_, &QTimer::timeout, this, &ModalBoxWatcher::Poll);
        timer_.start(10);
    }

    const QList<Seen>& Boxes() const { return boxes_; }

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        boxes_.append(Seen{box->windowTitle(), box->text(), box->icon(), int(box->buttons().size()),
                           box->windowModality() == Qt::ApplicationModal});
        if (whileShown_) {
            whileShown_(box);
        }
        if (closingKey_ == 0) {
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        } else {
            QTest::keyClick(box, Qt::Key(closingKey_));
        }
    }

    int closingKey_;
    WhileShown whileShown_;
    QTimer timer_;
    QList<Seen> boxes_;
};
