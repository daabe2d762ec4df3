// Replays a fuzz target's corpus without libFuzzer: each file given, or each file of each folder
// given, goes once through the target's checks. The test run uses it on the corpora kept in the
// repository, so every input that once found a fault is tried again by every build.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille);

int main(int argc, char **argv)
{
    QStringList fichiers;
    for (int i = 1; i < argc; ++i) {
        const QString chemin = QFile::decodeName(argv[i]);
        if (QFileInfo(chemin).isDir()) {
            QDirIterator it(chemin, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                fichiers << it.next();
        } else {
            fichiers << chemin;
        }
    }
    std::sort(fichiers.begin(), fichiers.end());
    for (const QString &chemin : std::as_const(fichiers)) {
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "illisible : %s\n", qUtf8Printable(chemin));
            return 1;
        }
        const QByteArray octets = fichier.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(octets.constData()),
                               size_t(octets.size()));
    }
    std::printf("%lld entrées rejouées\n", static_cast<long long>(fichiers.size()));
    return fichiers.isEmpty() ? 1 : 0;
}
