#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// While it lives, the test runs as a user who may not write these files and folders (a catalogue
// on read-only media, or given read-only to the office's users): each becomes readable by all
// and writable by none, and a test run as root, whom permissions never stop, takes the identity
// of "nobody" meanwhile. Folders given in dossiersOuverts are opened to everybody instead (the
// pricing screen archives the exchange file beside the catalogue).
class SansDroitDEcriture {
public:
    explicit SansDroitDEcriture(const QStringList &fichiers,
                                const QStringList &dossiersOuverts = QStringList())
    {
        for (const QString &fichier : fichiers)
            retirer(fichier, false);
        for (const QString &dossier : dossiersOuverts)
            retirer(dossier, true);
        if (geteuid() == 0) {
            const passwd *personne = getpwnam("nobody");
            QVERIFY(personne);
            QVERIFY(setegid(personne->pw_gid) == 0);
            QVERIFY(seteuid(personne->pw_uid) == 0);
            m_root = true;
        }
    }
    ~SansDroitDEcriture()
    {
        if (m_root) {
            (void)seteuid(0);
            (void)setegid(0);
        }
        for (const auto &[chemin, mode] : m_modes)
            ::chmod(QFile::encodeName(chemin).constData(), mode);
    }
    SansDroitDEcriture(const SansDroitDEcriture &) = delete;
    SansDroitDEcriture &operator=(const SansDroitDEcriture &) = delete;

private:
    void retirer(const QString &chemin, bool ouvrir)
    {
        struct stat infos;
        const QByteArray nom = QFile::encodeName(chemin);
        QVERIFY(::stat(nom.constData(), &infos) == 0);
        m_modes.append({chemin, infos.st_mode & 07777});
        const mode_t mode = S_ISDIR(infos.st_mode) ? (ouvrir ? 0777 : 0555) : 0444;
        QVERIFY(::chmod(nom.constData(), mode) == 0);
    }

    QList<QPair<QString, mode_t>> m_modes;
    bool m_root = false;
};
