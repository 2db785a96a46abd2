#pragma once

// What the console needs of its platform for talking to the operator and for
// ending: message boxes, beeps, the hourglass pointer and the end of the
// program. Each goes through here so that tests can answer and observe it.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

class QLocale;
class QMessageBox;

namespace plat {

enum class Icon
{
    None,
    Information,
    Exclamation,
    Critical,
    Question
};
enum class Buttons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel
};
enum class Answer
{
    Ok,
    Cancel,
    Yes,
    No
};

// A modal message box; returns the button the operator chose. The box's
// default button is its first one, or `defaultAnswer` when given (No for a
// question whose Yes cannot be undone).
Answer messageBox(const QString& text, Icon icon, Buttons buttons, const QString& title);
Answer messageBox(const QString& text, Icon icon, Buttons buttons, const QString& title,
                  Answer defaultAnswer);

// The box that messageBox shows, wide enough for its title.
std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, Icon icon, Buttons buttons,
                                            const QString& title,
                                            std::optional<Answer> defaultAnswer = {});

// One line on the error output, for a run that has no window to show it in
// (an unattended restart).
void errorOutput(const QString& line);

// The width a window needs for the whole of its title in the title bar.
int titleBarWidth(const QString& title);

void beep();

// A field's leave handler that refuses what was typed (its text put back,
// with a word or without) says so here. A press that took the focus from
// the field then does not act (platform/Form.h), nor does one whose leave
// showed a message box or a window, whatever its answer: the operator sees
// what the screen now shows and presses again.
void refuseEntry();

// Changes at each refused entry and at each message box shown (answered by
// tests or not): a press compares it before and after the field's leave.
unsigned long entryStops();

// Loads Qt's own texts (the file and print dialogs, the message boxes'
// buttons) in the language of `locale`, from `folder` (Qt's translations
// folder when empty), in place of those loaded before. False when the
// catalogue is not there: those texts are then Qt's English ones.
bool loadQtTranslations(const QLocale& locale, const QString& folder = {});

// The hourglass: the program's pointer state, set or cleared, never
// counted. It shows while it is set and no message box is open; a box shows
// the arrow while it is open, then the pointer as the state is by then.
void setHourglass(bool on);
bool hourglass();

// The hourglass for one task that may run inside another's wait (a
// request, a write): set while this lives, then put back as it was before,
// unless the pointer was set or cleared meanwhile (a wait that ended or
// began during the task): that change stands.
class HourglassWhile
{
public:
    HourglassWhile();
    ~HourglassWhile();
    HourglassWhile(const HourglassWhile&) = delete;
    HourglassWhile& operator=(const HourglassWhile&) = delete;

    // The pointer is left as it is at the end (the program is ending).
    void leave() { restore_ = false; }

private:
    bool before_;
    unsigned long changesBefore_;
    unsigned long changesSet_;
    bool restore_ = true;
};

// Registers what must happen before the program ends (closing the link).
void atProgramEnd(std::function<void()> action);

// Ends the program: runs the registered actions, then exits with `status`.
// It returns only under a TestHooks instance that does not throw: every
// caller returns at once after it.
void endProgram(int status = 0);

// Thrown by endProgram while a TestHooks instance is installed (and throws),
// so that a test that calls the code directly sees the end and carries on.
struct ProgramEnded
{
    int status;
};

// Installed by tests: answers message boxes in advance and records what the
// operator would have seen and heard.
class TestHooks
{
public:
    struct Shown
    {
        Icon icon;
        Buttons buttons;
        QString title;
        QString text;
        // The default button when the box names one.
        std::optional<Answer> defaultAnswer = {};
    };

    TestHooks();
    ~TestHooks();
    TestHooks(const TestHooks&) = delete;
    TestHooks& operator=(const TestHooks&) = delete;

    // The hooks installed now, if any.
    static TestHooks* current();

    // The next boxes are answered with these, in order; once they run out a
    // box is answered with its first button.
    void setNextAnswer(Answer answer) { answers.push_back(answer); }

    std::vector<Shown> shown;
    // Called as each box is shown, before it is answered: a test looks there
    // at what the screen behind it shows.
    std::function<void(const Shown&)> onShown;
    // The lines written to the error output.
    std::vector<QString> errorLines;
    std::vector<Answer> answers;
    // True: each box is recorded, then shown for real and answered by
    // whoever clicks it (a test that drives the box, or looks at what is
    // shown while it is open); `answers` are not used.
    bool realBoxes = false;
    int beeps = 0;
    int programEnds = 0;
    int endStatus = -1;
    // True: endProgram throws ProgramEnded. False, for code that runs inside
    // event handlers (an exception must not cross Qt's event loop): the end
    // is recorded, every modal form is closed so that the flows unwind, and
    // endProgram returns.
    bool throwOnEnd = true;

    // File dialogs: what they showed (title, filter, proposed name), and the
    // answers of the next save and open dialogs (empty: cancelled).
    struct FileDialog
    {
        QString title;
        QString filter;
        QString proposedName;
    };
    std::vector<FileDialog> fileDialogs;
    QString nextSaveFile;
    QString nextOpenFile;

    // The printer dialog: its answer, and the PDF file the printer writes.
    bool printAccepted = true;
    QString printToPdf;
    int printDialogs = 0;
    // The copies chosen in the printer dialog, and the copy count that the
    // last document printed asked of the printer.
    int printCopies = 1;
    int printedCopies = 0;
};

} // namespace plat
