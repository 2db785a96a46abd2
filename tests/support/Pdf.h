#pragma once

// What a printed PDF file holds, read back with poppler's pdftotext.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The text of each page, laid out as printed.
inline QStringList Pages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A word of a page and its box, in points from the page's top-left corner.
struct Mot_Pdf
{
    int page = 0;
    double largeur_page = 0;
    double gauche = 0;
    double haut = 0;
    double droite = 0;
    QString texte;
};

inline std::vector<Mot_Pdf> Mots(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression balise(QStringLiteral(
        R"re(<page width="([\d.]+)"|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    std::vector<Mot_Pdf> mots;
    int page = 0;
    double largeur = 0;
    for (auto it = balise.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) > 0) {
            ++page;
            largeur = m.captured(1).toDouble();
            continue;
        }
        QString texte = m.captured(5);
        texte.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        mots.push_back({page, largeur, m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble(), texte});
    }
    return mots;
}
