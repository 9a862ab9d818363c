// The folder that the folder dialog's name field names, however the text got
// there (typed, pasted, completed, or filled in by a click in the view): a
// full path, a path from the home folder ("~/..."), or a name read from the
// folder the dialog shows. An empty field names the folder shown.
#pragma once

#include <QString>

#include <string>

namespace zuk {

struct TypedFolder {
    enum class Kind {
        Folder,      // an existing folder: path is the one to use
        Missing,     // nothing of that name, or a part of the path is no folder
        NotAFolder,  // a file or anything else that is not a folder
        TooLong,     // longer than the system takes a path
        Unreadable,  // the system would not say; reason holds its words
    };
    Kind kind;
    QString path;  // absolute and clean, without a trailing separator
    std::string reason;
};

TypedFolder FolderNamedBy(const QString& field, const QString& shownFolder);

}  // namespace zuk
