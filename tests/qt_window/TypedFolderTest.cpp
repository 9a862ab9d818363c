// What the folder dialog's name field names, asked of the file system: one
// row per way of writing a folder, and per way of naming none.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

#include "tests/qt_window/QtPrinting.h"
#include "backends/qt/TypedFolder.h"

namespace zuk::test {
namespace {

using Kind = TypedFolder::Kind;

// Builds a real tree, since the answers depend on what exists on disk, then resolves every row's
// field with shown as the base for relative names.
TEST(TypedFolderTest, TheFieldNamesOneFolderOrSaysWhyNot) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The expected paths are joined onto top as plain strings, so it must already be in clean form
    // for the comparisons to hold.
    const QString top = QDir::cleanPath(temp.path());
    const QString shown = top + QStringLiteral("/Mostrada");
    ASSERT_TRUE(QDir().mkpath(shown + QStringLiteral("/Dentro ação")));
    ASSERT_TRUE(QDir().mkpath(top + QStringLiteral("/Fora/setup.exe com espaço")));
    QFile file(shown + QStringLiteral("/leia-me.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString home = QDir::homePath();
    // The last name alone has PATH_MAX characters, so the path is over the limit however short the
    // temporary folder's own path is.
    const QString tooLong = top + QLatin1Char('/') + QString(PATH_MAX, QLatin1Char('p'));

    struct Row {
        QString field;
        Kind kind;
        QString path;
    };
    // The path is expected for failing kinds too. An empty field means shown itself, and ".." from
    // there gives top. Only a bare "~" or "~/" stands for home: "~nobody-here" stays a relative
    // name below shown. Going through a file, as in "leia-me.txt/Dentro", counts as Missing, while
    // naming the file itself is NotAFolder.
    const Row rows[] = {
        {QString(), Kind::Folder, shown},
        {QStringLiteral("Dentro ação"), Kind::Folder, shown + QStringLiteral("/Dentro ação")},
        {QStringLiteral("Dentro ação/"), Kind::Folder, shown + QStringLiteral("/Dentro ação")},
        {shown + QStringLiteral("/Dentro ação"), Kind::Folder, shown + QStringLiteral("/Dentro ação")},
        {top + QStringLiteral("/Fora/setup.exe com espaço/"), Kind::Folder,
         top + QStringLiteral("/Fora/setup.exe com espaço")},
        {top + QStringLiteral("//Fora/./setup.exe com espaço"), Kind::Folder,
         top + QStringLiteral("/Fora/setup.exe com espaço")},
        {QStringLiteral(".."), Kind::Folder, top},
        {QStringLiteral("~"), Kind::Folder, QDir::cleanPath(home)},
        {QStringLiteral("~/"), Kind::Folder, QDir::cleanPath(home)},
        {QStringLiteral("~nobody-here"), Kind::Missing, shown + QStringLiteral("/~nobody-here")},
        {QStringLiteral("Não existe"), Kind::Missing, shown + QStringLiteral("/Não existe")},
        {QStringLiteral("leia-me.txt/Dentro"), Kind::Missing, shown + QStringLiteral("/leia-me.txt/Dentro")},
        {QStringLiteral("leia-me.txt"), Kind::NotAFolder, shown + QStringLiteral("/leia-me.txt")},
        {tooLong, Kind::TooLong, tooLong},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field.toStdString());
        const TypedFolder named = FolderNamedBy(row.field, shown);
        EXPECT_EQ(named.kind, row.kind);
        EXPECT_EQ(named.path, row.path);
    }
}

}  // namespace
}  // namespace zuk::test
