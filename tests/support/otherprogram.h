#pragma once
// Another program beside the program on the tests' X server (an xterm, a
// browser): otherprogram_x, its window shown on the server that DISPLAY
// names. It takes the X input focus when told, as a program the user clicks
// into does, and the test reads back every key the server gave it.
#include <QProcess>
#include <QStringList>

namespace korvana::testing {

class OtherProgramOnX {
public:
    // Started, its window on screen (window() is 0 where it never came).
    OtherProgramOnX();
    ~OtherProgramOnX();
    OtherProgramOnX(const OtherProgramOnX&) = delete;
    OtherProgramOnX& operator=(const OtherProgramOnX&) = delete;

    unsigned long window() const { return window_; }
    // Takes the focus; true once it has it.
    bool takeFocus();
    // The keys it got so far, each its X key symbol; waits until there are
    // `count` of them or `ms` have gone.
    QList<unsigned long> keys(int count = 0, int ms = 0);
    // Whether the focus left it since it took it.
    bool lostFocus();

private:
    // Reads what it said until `done` holds or `ms` have gone.
    template <typename Done> bool readUntil(Done done, int ms);
    void read();

    QProcess process_;
    QByteArray pending_;
    unsigned long window_ = 0;
    bool focused_ = false;
    bool lost_ = false;
    QList<unsigned long> keys_;
};

} // namespace korvana::testing
