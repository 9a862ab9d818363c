#include "backends/qt/TypedFolder.h"

#include <sys/stat.h>

#include <cerrno>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "libs/posix/ErrnoText.h"

namespace zuk {

namespace {

QString AbsolutePath(const QString& field, const QString& shownFolder) {
    if (field.isEmpty()) return shownFolder;
    // The shells' shorthand for the home folder, as users paste it from a
    // terminal; "~name" stays a name like any other.
    if (field == QStringLiteral("~") || field.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + field.mid(1);
    if (QDir::isAbsolutePath(field)) return field;
    return shownFolder + QLatin1Char('/') + field;
}

}  // namespace

TypedFolder FolderNamedBy(const QString& field, const QString& shownFolder) {
    // cleanPath drops a trailing separator (a path pasted from a file manager
    // often has one), doubled ones, "." and "..".
    const QString path = QDir::cleanPath(AbsolutePath(field, shownFolder));
    // Asked of the system itself rather than of the dialog's folder model,
    // which learns of folders in the background and may not know this one yet.
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    if (::stat(encoded.constData(), &info) == 0)
        return {S_ISDIR(info.st_mode) ? TypedFolder::Kind::Folder : TypedFolder::Kind::NotAFolder, path, {}};
    const int error = errno;
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return {TypedFolder::Kind::Missing, path, {}};
        case ENAMETOOLONG:
            return {TypedFolder::Kind::TooLong, path, {}};
        default:
            return {TypedFolder::Kind::Unreadable, path, ErrnoText(error)};
    }
}

}  // namespace zuk
