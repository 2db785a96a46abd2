#pragma once

// The workstation's sound output, driven by command strings: a sound file is
// opened under an alias, then played, queried, stopped and closed by that
// alias:
//   open "FILE" alias A        status A length | mode | position
//   set A time format milliseconds             set A output N
//   seek A to start | end | MS                 play A | stop A | pause A
//   close A
// Words are not case-sensitive; times are in milliseconds. A command answers
// 0 or an error code, and a status command its reply as text ("playing",
// "stopped", "1500"). Tests install a fake device that records the commands
// and answers from a script.

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include <QObject>
#include <QString>

namespace plat {

class SoundDevice : public QObject
{
    Q_OBJECT

public:
    // The codes a command answers besides 0.
    enum Error
    {
        NoOutput = 1,   // the workstation has no sound output
        FileNotFound,   // the file to open does not exist
        UnreadableFile, // the file is not a sound this device plays
        NotOpen,        // no file is open under the alias
        AliasInUse,     // a file is already open under the alias
        UnknownCommand, // the first word is not a command
        BadParameter    // a word after the alias is not understood
    };

    // Carries out one command; 0 or an error code. `reply` is the reply of
    // a status command, empty for the others and on error.
    virtual int command(const QString& command, QString& reply) = 0;
    // The number of sound outputs.
    virtual int outputCount() const = 0;
    // The sentence that says what an error code means.
    static QString errorText(int code);

signals:
    // A file started, stopped or came to its end.
    void stateChanged();
};

// The device in use: the fake a test installed, else the workstation's.
SoundDevice& soundDevice();

// Runs the event loop, input delivered, until the device's state changes or
// `most` has passed.
void waitForSoundChange(std::chrono::milliseconds most);

// Installed by tests in place of the workstation's device, for as long as it
// lives: it records every command and answers from its script.
class FakeSoundDevice final : public SoundDevice
{
    Q_OBJECT

public:
    FakeSoundDevice();
    ~FakeSoundDevice() override;
    FakeSoundDevice(const FakeSoundDevice&) = delete;
    FakeSoundDevice& operator=(const FakeSoundDevice&) = delete;

    int command(const QString& command, QString& reply) override;
    int outputCount() const override { return outputs; }

    // Every command received, in order.
    std::vector<QString> commands;
    // The replies of "status ALIAS mode", one per query; "stopped" once they
    // run out, and from a "stop" command on.
    std::deque<QString> modes{QStringLiteral("playing"), QStringLiteral("stopped")};
    QString length = QStringLiteral("1000");
    QString position = QStringLiteral("500");
    // With no output, "open" fails with NoOutput as on a workstation without
    // sound.
    int outputs = 1;
    // Commands that fail (the whole string), with their code.
    std::map<QString, int> failures;
    // Called after each command has been answered.
    std::function<void(const QString&)> onCommand;
};

} // namespace plat
