#include "platform/Interaction.h"

#include "platform/Form.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <QTranslator>
#include <QtDebug>

namespace plat {
namespace {

TestHooks* gHooks = nullptr;
bool gHourglass = false;
// Each setting of the hourglass, for the tasks that put it back.
unsigned long gHourglassChanges = 0;
// The message boxes open now, one over the other.
int gBoxesOpen = 0;
// The program's one cursor is on Qt's stack of override cursors.
bool gWaitShown = false;
// Refused entries and message boxes, for the press under way.
unsigned long gEntryStops = 0;

std::vector<std::function<void()>>& endActions()
{
    static std::vector<std::function<void()>> actions;
    return actions;
}

Answer firstButton(Buttons buttons)
{
    return (buttons == Buttons::Ok || buttons == Buttons::OkCancel) ? Answer::Ok : Answer::Yes;
}

// Shows the pointer the state asks for: the hourglass while it is set and
// no box is open, else the windows' own pointer. The program keeps at most
// one cursor on Qt's stack, so no change can take off another's.
void showPointer()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const bool wait = gHourglass && gBoxesOpen == 0;
    if (wait == gWaitShown)
        return;
    gWaitShown = wait;
    if (wait)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

// A box open: the arrow over it, whatever the hourglass does meanwhile.
class BoxOpen
{
public:
    BoxOpen()
    {
        ++gBoxesOpen;
        showPointer();
    }
    ~BoxOpen()
    {
        --gBoxesOpen;
        showPointer();
    }
    BoxOpen(const BoxOpen&) = delete;
    BoxOpen& operator=(const BoxOpen&) = delete;
};

} // namespace

TestHooks::TestHooks()
{
    gHooks = this;
}

TestHooks* TestHooks::current()
{
    return gHooks;
}

TestHooks::~TestHooks()
{
    if (gHooks == this)
        gHooks = nullptr;
}

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, Icon icon, Buttons buttons,
                                            const QString& title,
                                            std::optional<Answer> defaultAnswer)
{
    auto box = std::make_unique<QMessageBox>();
    box->setWindowTitle(title);
    box->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (icon) {
    case Icon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (defaultAnswer) {
        switch (*defaultAnswer) {
        case Answer::Ok:
            box->setDefaultButton(QMessageBox::Ok);
            break;
        case Answer::Cancel:
            box->setDefaultButton(QMessageBox::Cancel);
            break;
        case Answer::Yes:
            box->setDefaultButton(QMessageBox::Yes);
            break;
        case Answer::No:
            box->setDefaultButton(QMessageBox::No);
            break;
        }
    }
    // The box sizes itself to its text and buttons; a title longer than
    // those would be cut in the window manager's title bar.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int room =
            titleBarWidth(title) - 2 * box->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // The window manager's icon, its three buttons and their spacing.
    constexpr int decorations = 120;
    return QFontMetrics(font).horizontalAdvance(title) + decorations;
}

namespace {

Answer showBox(const QString& text, Icon icon, Buttons buttons, const QString& title,
               std::optional<Answer> defaultAnswer)
{
    ++gEntryStops;
    if (gHooks) {
        gHooks->shown.push_back({icon, buttons, title, text, defaultAnswer});
        if (gHooks->onShown)
            gHooks->onShown(gHooks->shown.back());
        if (!gHooks->realBoxes) {
            if (gHooks->answers.empty())
                return firstButton(buttons);
            const Answer a = gHooks->answers.front();
            gHooks->answers.erase(gHooks->answers.begin());
            return a;
        }
    }

    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(text, icon, buttons, title, defaultAnswer);
    int r = 0;
    {
        const BoxOpen open;
        r = box->exec();
    }
    switch (r) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

} // namespace

Answer messageBox(const QString& text, Icon icon, Buttons buttons, const QString& title)
{
    return showBox(text, icon, buttons, title, std::nullopt);
}

Answer messageBox(const QString& text, Icon icon, Buttons buttons, const QString& title,
                  Answer defaultAnswer)
{
    return showBox(text, icon, buttons, title, defaultAnswer);
}

void errorOutput(const QString& line)
{
    if (gHooks) {
        gHooks->errorLines.push_back(line);
        return;
    }
    std::fputs((line + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

bool loadQtTranslations(const QLocale& locale, const QString& folder)
{
    static std::unique_ptr<QTranslator> loaded;
    if (loaded) {
        QCoreApplication::removeTranslator(loaded.get());
        loaded.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    const QString where =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), where))
        return false;
    QCoreApplication::installTranslator(translator.get());
    loaded = std::move(translator);
    return true;
}

void beep()
{
    if (gHooks) {
        ++gHooks->beeps;
        return;
    }
    QApplication::beep();
}

void refuseEntry()
{
    ++gEntryStops;
}

unsigned long entryStops()
{
    return gEntryStops;
}

void setHourglass(bool on)
{
    ++gHourglassChanges;
    gHourglass = on;
    showPointer();
}

bool hourglass()
{
    return gHourglass;
}

HourglassWhile::HourglassWhile() : before_(gHourglass), changesBefore_(gHourglassChanges)
{
    setHourglass(true);
    changesSet_ = gHourglassChanges;
}

HourglassWhile::~HourglassWhile()
{
    if (!restore_ || gHourglassChanges != changesSet_)
        return;
    setHourglass(before_);
    // Put back, the task leaves no trace: a task around it puts the pointer
    // back in turn.
    gHourglassChanges = changesBefore_;
}

void atProgramEnd(std::function<void()> action)
{
    endActions().push_back(std::move(action));
}

void endProgram(int status)
{
    if (gHooks && gHooks->programEnds > 0 && !gHooks->throwOnEnd)
        return; // already ended: the flows are unwinding
    for (const auto& action : endActions())
        action();
    if (gHooks) {
        ++gHooks->programEnds;
        gHooks->endStatus = status;
        if (gHooks->throwOnEnd)
            throw ProgramEnded{status};
        closeModalForms();
        return;
    }
    qInfo("program ends (status %d)", status);
    std::exit(status);
}

} // namespace plat
