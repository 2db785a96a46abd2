#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

#include "emulator/Options.h"

namespace emu {

class Faults;

// The FTP side of the server: a pyftpdlib child over DATA/ftp/, with the
// account of its port (21: the normal account, else the statistics one).
class FtpService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FtpService)

public:
    explicit FtpService(QObject* parent = nullptr);
    ~FtpService() override;

    bool start(const Address& address, const QString& root, const Faults& faults, QString& error);
    void stop();

    static QString userFor(quint16 port);
    static QString passwordFor(quint16 port);

private:
    QProcess process_;
};

} // namespace emu
