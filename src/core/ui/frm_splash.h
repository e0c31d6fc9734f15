#pragma once
// The splash window: the product name, the edition and version, the logo.
// It closes once, after its delay or at the first key that types a
// character, and then says so (closedOnce); start-up goes on from there.
#include <QWidget>

class QLabel;
class QTimer;

namespace korvana {

class frm_Splash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultDelayMs = 2000;
    explicit frm_Splash(int delayMs = kDefaultDelayMs, QWidget* parent = nullptr);
    bool hasClosed() const { return closed_; }

signals:
    void closedOnce();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void closeOnce();

    QTimer* Timer1;
    QLabel* lblEdition;
    QLabel* ImageLogo;
    bool closed_ = false;
};

} // namespace korvana
