// The menu a launcher shows: its window, the controls in their tab order,
// what each button does and the stacking of the controls. Made at build time
// from the medium's description and built into each launcher (BuiltInMenu.h),
// read once at start; nothing at run time changes it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zuk {

// A control's place in the menu's tab order: the first is 0.
enum class ControlId : int {};

enum class ControlKind { PushButton, Picture };

struct ControlLayout {
    ControlId id;
    std::string name;
    ControlKind kind;
    std::string caption;    // UTF-8, shown literally
    std::string accessKey;  // UTF-8, one letter of the caption or empty
    int left;               // twips, from the client area's top-left corner
    int top;
    int width;
    int height;
    int tabIndex;  // the same as the id: the controls are kept in tab order
};

// Command lines are joined from pieces, left to right, with nothing between
// them. Only the pieces decide where quotes and blanks go.
enum class PieceKind {
    Literal,            // text used as it stands
    ApplicationFolder,  // asked of the platform at this very place
    EnvironmentValue,   // text names the variable; its value, empty or not
    QuoteCharacter,     // one double quote
};

struct Piece {
    PieceKind kind;
    std::string text = {};
};

enum class Rewriting { Unchanged, CollapseBackslashes };

// A button that starts one program with a fixed command line.
struct DocumentLaunch {
    std::vector<Piece> pieces;
    Rewriting rewriting = Rewriting::Unchanged;
    int windowStyle = 1;
};

// A button that unpacks an archive of the medium into a new folder inside a
// folder the user picks, then offers to start a program from it. The tool
// and the archive are named below the application folder, each beginning
// with a backslash.
struct UnpackLaunch {
    std::string tool;
    std::string archive;
    std::string folderName;
    std::string program;
    std::string prompt;
    std::string question;
    std::string warning;
    int toolStyle = 1;
    int programStyle = 3;
};

struct ButtonAction {
    enum class Kind { NoAction, Document, Unpack };
    Kind kind = Kind::NoAction;
    DocumentLaunch document;
    UnpackLaunch unpack;
};

class MenuError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Menu {
    std::string title;    // the window's caption
    std::string caption;  // the caption of every message box
    int clientWidth = 0;  // twips
    int clientHeight = 0;
    std::vector<ControlLayout> controls;  // in tab order
    std::vector<ButtonAction> actions;    // one per control, in the same order
    std::vector<ControlId> stacking;      // front to back; not the focus order

    const ControlLayout& Layout(ControlId id) const;
    const ButtonAction& Action(ControlId id) const;
    // The control of that name; MenuError when there is none.
    ControlId Named(std::string_view name) const;
};

// The menu in its built-in form (written by the medium's build, see
// tools/medium-description/). MenuError, naming the line, for anything else.
Menu ReadMenu(std::string_view text);

}  // namespace zuk
