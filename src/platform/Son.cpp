/*
 * Carries out text commands on sound files, each open file having its own media player and audio
 * output, found by its lower-case alias. A command is cut into words, its verb and alias are
 * checked, and the rest goes to the function for that verb, which answers 0 or an error code.
 * soundDevice() picks the device: an installed fake comes first, and it answers from its script
 * without touching any sound. Both devices emit stateChanged, which is what waitForSoundChange
 * waits for, so a caller can sleep until playback moves on instead of polling.
 */
#include "platform/Son.h"

#include <memory>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "platform/Attente.h"

namespace plat {
namespace {

// Not owned: the fake's constructor sets it and its destructor clears it.
FakeSoundDevice* gFake = nullptr;

// How long opening a file may take before it counts as unreadable.
constexpr std::chrono::seconds openDeadline{10};

// The words of a command; a word in double quotes may hold blanks.
QStringList words(const QString& command)
{
    // The quotes are dropped and the blanks inside them kept: open "my file.wav" alias A gives the
    // four words open, my file.wav, alias and A.
    QStringList out;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (const QChar c : command) {
        if (c == u'"') {
            quoted = !quoted;
            // A quote starts a word even with nothing in it, so "" gives an empty word instead of
            // vanishing and shifting the words after it.
            inWord = true;
        } else if (c.isSpace() && !quoted) {
            if (inWord)
                out << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to end it. A quote left open runs to the end of the
    // text.
    if (inWord)
        out << word;
    return out;
}

bool is(const QString& word, QLatin1StringView expected)
{
    return word.compare(expected, Qt::CaseInsensitive) == 0;
}

// The workstation's device: one media player per open alias.
class WorkstationSound final : public SoundDevice
{
public:
    // The checks go from the verb to the alias to the arguments, and the first that fails gives
    // the code: an unknown verb is UnknownCommand, "play" alone is BadParameter, and "play A" with
    // nothing open under A is NotOpen.
    int command(const QString& text, QString& reply) override
    {
        reply.clear();
        const QStringList w = words(text);
        if (w.isEmpty())
            return UnknownCommand;
        // Handled apart because its alias is the last word and must not be open yet, while the
        // other verbs need an open alias as their second word.
        if (is(w[0], QLatin1StringView("open")))
            return open(w);
        const QString verb = w[0].toLower();
        static const QStringList verbs{QStringLiteral("close"), QStringLiteral("status"),
                                       QStringLiteral("set"),   QStringLiteral("seek"),
                                       QStringLiteral("play"),  QStringLiteral("stop"),
                                       QStringLiteral("pause")};
        if (!verbs.contains(verb))
            return UnknownCommand;
        if (w.size() < 2)
            return BadParameter;
        const auto found = open_.find(w[1].toLower());
        if (found == open_.end())
            return NotOpen;
        QMediaPlayer& player = *found->second.player;
        const QStringList args = w.mid(2);
        if (verb == u"close") {
            if (!args.isEmpty())
                return BadParameter;
            // This destroys the player that the reference above names, so nothing may use it from
            // here on.
            open_.erase(found);
            emit stateChanged();
            return 0;
        }
        if (verb == u"status")
            return status(player, args, reply);
        if (verb == u"set")
            return set(found->second, args);
        if (verb == u"seek")
            return seek(player, args);
        if (!args.isEmpty())
            return BadParameter;
        if (verb == u"play")
            player.play();
        else if (verb == u"stop")
            player.stop();
        else
            player.pause();
        return 0;
    }

    int outputCount() const override
    {
        return static_cast<int>(QMediaDevices::audioOutputs().size());
    }

private:
    struct Opened
    {
        // Declared before the player so that it is destroyed after it: the player points to this
        // output as long as it lives.
        std::unique_ptr<QAudioOutput> output;
        std::unique_ptr<QMediaPlayer> player;
    };

    // The alias is registered only once the file has loaded. On each earlier return nothing stays
    // open under it, and the player and output made so far go away with the local Opened.
    int open(const QStringList& w)
    {
        if (w.size() != 4 || !is(w[2], QLatin1StringView("alias")))
            return BadParameter;
        const QString alias = w[3].toLower();
        if (open_.contains(alias))
            return AliasInUse;
        // No media player is made without an output: the multimedia back
        // end is not reliable on a machine without sound.
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        if (outputs.isEmpty())
            return NoOutput;
        const QFileInfo file(w[1]);
        if (!file.isFile())
            return FileNotFound;

        Opened o;
        o.output = std::make_unique<QAudioOutput>(outputs.front());
        o.player = std::make_unique<QMediaPlayer>();
        o.player->setAudioOutput(o.output.get());
        QMediaPlayer* player = o.player.get();
        // Passes the player's starts, pauses and stops on as the device's own signal, without the
        // state: who receives it asks with "status A mode".
        connect(player, &QMediaPlayer::playbackStateChanged, this, &SoundDevice::stateChanged);
        // Loading goes on after this call returns, hence the wait below.
        player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
        // Its length is known once it is loaded.
        const auto settled = [player] {
            // Loading has three ends: loaded, invalid, or an error reported by the player. Testing
            // only for LoadedMedia would make a bad file cost the whole deadline.
            const QMediaPlayer::MediaStatus s = player->mediaStatus();
            return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia ||
                   player->error() != QMediaPlayer::NoError;
        };
        // The wait also ends on a failure, so the status is looked at again: only LoadedMedia
        // counts as open.
        if (!waitUntil(settled, deadlineIn(openDeadline)) ||
            player->mediaStatus() != QMediaPlayer::LoadedMedia)
            return UnreadableFile;
        // Moving the Opened moves only its pointers; the player stays where it is and its
        // connection still holds.
        open_.emplace(alias, std::move(o));
        return 0;
    }

    // command() has already emptied the reply, so it stays empty when the item is not known.
    static int status(const QMediaPlayer& player, const QStringList& args, QString& reply)
    {
        if (args.size() != 1)
            return BadParameter;
        if (is(args[0], QLatin1StringView("length"))) {
            reply = QString::number(player.duration());
        } else if (is(args[0], QLatin1StringView("position"))) {
            reply = QString::number(player.position());
        } else if (is(args[0], QLatin1StringView("mode"))) {
            switch (player.playbackState()) {
            case QMediaPlayer::PlayingState:
                reply = QStringLiteral("playing");
                break;
            case QMediaPlayer::PausedState:
                reply = QStringLiteral("paused");
                break;
            case QMediaPlayer::StoppedState:
                reply = QStringLiteral("stopped");
                break;
            }
        } else {
            return BadParameter;
        }
        return 0;
    }

    static int set(Opened& o, const QStringList& args)
    {
        // Times are always milliseconds here.
        if (args.size() == 3 && is(args[0], QLatin1StringView("time")) &&
            is(args[1], QLatin1StringView("format")) &&
            (is(args[2], QLatin1StringView("milliseconds")) ||
             is(args[2], QLatin1StringView("ms"))))
            return 0;
        // Outputs are numbered from 0 in the system's current list: with two outputs, 0 and 1 are
        // accepted and 2 is BadParameter.
        if (args.size() == 2 && is(args[0], QLatin1StringView("output"))) {
            bool ok = false;
            const int n = args[1].toInt(&ok);
            const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
            if (!ok || n < 0 || n >= outputs.size())
                return BadParameter;
            o.output->setDevice(outputs[n]);
            return 0;
        }
        return BadParameter;
    }

    static int seek(QMediaPlayer& player, const QStringList& args)
    {
        if (args.size() != 2 || !is(args[0], QLatin1StringView("to")))
            return BadParameter;
        if (is(args[1], QLatin1StringView("start"))) {
            player.setPosition(0);
            return 0;
        }
        if (is(args[1], QLatin1StringView("end"))) {
            player.setPosition(player.duration());
            return 0;
        }
        // Only a whole number from 0 up is a position: "1500" seeks to 1.5 seconds, "-1" and "abc"
        // are BadParameter.
        bool ok = false;
        const qint64 ms = args[1].toLongLong(&ok);
        if (!ok || ms < 0)
            return BadParameter;
        player.setPosition(ms);
        return 0;
    }

    // The keys are lower-case; open() and command() both lower the alias, so "Voix" and "VOIX" are
    // the same file.
    std::map<QString, Opened> open_;
};

} // namespace

// A code outside the list, 0 included, gets the last sentence with its number in it.
QString SoundDevice::errorText(int code)
{
    switch (code) {
    case NoOutput:
        return QStringLiteral("Aucune sortie son n'est disponible sur ce poste.");
    case FileNotFound:
        return QStringLiteral("Le fichier son est introuvable.");
    case UnreadableFile:
        return QStringLiteral("Le fichier ne peut pas être lu comme un son.");
    case NotOpen:
        return QStringLiteral("Aucun fichier son n'est ouvert sous ce nom.");
    case AliasInUse:
        return QStringLiteral("Un fichier son est déjà ouvert sous ce nom.");
    case UnknownCommand:
        return QStringLiteral("Commande de son inconnue.");
    case BadParameter:
        return QStringLiteral("Paramètre de la commande de son non reconnu.");
    default:
        return QStringLiteral("Erreur de son inconnue (code %1).").arg(code);
    }
}

SoundDevice& soundDevice()
{
    // Looked at on each call, so a fake takes over even after the workstation's device has been
    // made.
    if (gFake)
        return *gFake;
    // The pointer turns null if the device is deleted, and the next call then makes a new one.
    static QPointer<WorkstationSound> device;
    if (!device)
        device = new WorkstationSound;
    return *device;
}

// Only changes from here on end the wait, and the caller isn't told whether a change or the timer
// did. The device is the one in use on entry. The queued quit is handled by the running loop,
// after the code that emitted the change has returned to it.
void waitForSoundChange(std::chrono::milliseconds most)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&soundDevice(), &SoundDevice::stateChanged, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    timer.start(most);
    loop.exec();
}

FakeSoundDevice::FakeSoundDevice()
{
    gFake = this;
}

FakeSoundDevice::~FakeSoundDevice()
{
    // A fake installed later has replaced this one and must stay in place.
    if (gFake == this)
        gFake = nullptr;
}

// Failures come first and match the whole text, case included. A "status A mode" that is set to
// fail gives no reply and uses up none of the scripted modes.
int FakeSoundDevice::command(const QString& text, QString& reply)
{
    reply.clear();
    commands.push_back(text);
    int code = 0;
    const QStringList w = words(text);
    const QString verb = w.value(0).toLower();
    if (const auto f = failures.find(text); f != failures.end()) {
        code = f->second;
    } else if (verb == u"open" && outputs < 1) {
        code = NoOutput;
    } else if (verb == u"status") {
        const QString item = w.value(2).toLower();
        if (item == u"mode") {
            if (modes.empty()) {
                reply = QStringLiteral("stopped");
            } else {
                // By default the first query answers "playing", the second "stopped", and so does
                // each one after that.
                reply = modes.front();
                modes.pop_front();
            }
        } else if (item == u"length") {
            reply = length;
        } else if (item == u"position") {
            reply = position;
        }
    } else if (verb == u"stop") {
        modes.clear();
        emit stateChanged();
    }
    // Called last, with the reply and code already settled: a script changed here affects the next
    // command, not this one.
    if (onCommand)
        onCommand(text);
    return code;
}

} // namespace plat
