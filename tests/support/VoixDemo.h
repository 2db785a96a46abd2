#pragma once

// The voice files of the demo seed's announcements: the demo seeded into a
// store and an FTP tree under one folder, then each announcement with the
// path of its voice file and the coding of its record (0x3400 when the
// record holds none of the five).

#include <cstring>
#include <vector>

#include <QDir>
#include <QString>

#include "emulator/Objects.h"
#include "emulator/Seeder.h"
#include "emulator/Store.h"
#include "emulator/VoiceRecords.h"
#include "platform/Prx.h"
#include "protocol/Annonce.h"

struct VoixDemo
{
    int numero = 0;
    int langue = 0;
    QString chemin; // from the root of the FTP tree
    prx::Codage codage = prx::Codage::Normal_8k_4bits;
};

// Seeds `dossier`/store.sqlite and the FTP tree `dossier`/ftp; false with
// `erreur` when the seed does not apply.
inline bool Voix_Demo(const QString& dossier, std::vector<VoixDemo>& voix, QString& erreur)
{
    Q_INIT_RESOURCE(seeds);
    emu::Store store;
    if (!store.open(QDir(dossier).filePath(QStringLiteral("store.sqlite")), erreur) ||
        !emu::applySeed(store, QStringLiteral("demo"),
                        QDir(dossier).filePath(QStringLiteral("ftp")), erreur))
        return false;
    const emu::Objects objets(store);
    for (const emu::ServerObject& annonce : objets.all(emu::Kind_Announcement)) {
        VoixDemo v{annonce.number, annonce.language,
                   emu::announcementPath(annonce.number, annonce.language)};
        if (const auto octets = objets.ownRecord(annonce))
            if (const auto record = emu::unpacked<Annonce>(*octets))
                v.codage = prx::Codage_De(static_cast<uint16_t>(record->Codage)).value_or(v.codage);
        voix.push_back(v);
    }
    return true;
}
