// The menu's built-in form: one record a line, its fields parted by tabs,
// with backslash, tab, line feed and carriage return written as \\ \t \n \r
// inside a field. The first line names the form and its version, the last
// is "end", so that a form cut short is never taken for a whole one.
#include <algorithm>
#include <charconv>
#include <set>

#include "core/menu/Menu.h"

namespace zuk {

namespace {

constexpr std::string_view kFormName = "launcher-menu";
constexpr std::string_view kFormVersion = "1";

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Menu Read() {
        Menu menu;
        bool ended = false;
        std::vector<std::string> stacking;
        while (!ended && NextLine()) {
            const std::string& record = fields_[0];
            if (line_ == 1) {
                if (record != kFormName || Count() != 2 || fields_[1] != kFormVersion)
                    Fail("not a launcher menu of version " + std::string(kFormVersion));
            } else if (record == "title") {
                Expect(2);
                menu.title = fields_[1];
            } else if (record == "caption") {
                Expect(2);
                menu.caption = fields_[1];
            } else if (record == "client") {
                Expect(3);
                menu.clientWidth = Number(1);
                menu.clientHeight = Number(2);
            } else if (record == "button" || record == "picture") {
                const bool button = record == "button";
                Expect(button ? 8 : 6);
                const int index = static_cast<int>(menu.controls.size());
                menu.controls.push_back({ControlId{index}, fields_[1],
                                         button ? ControlKind::PushButton : ControlKind::Picture,
                                         button ? fields_[6] : std::string(), button ? fields_[7] : std::string(),
                                         Number(2), Number(3), Number(4), Number(5), index});
                menu.actions.emplace_back();
            } else if (record == "document") {
                ButtonAction& action = ActionOfLastButton(menu);
                if (Count() < 4) Fail("a document record needs its style, rewriting and pieces");
                action.kind = ButtonAction::Kind::Document;
                action.document.windowStyle = Number(1);
                action.document.rewriting = Rewrite(fields_[2]);
                for (std::size_t i = 3; i < Count(); ++i) action.document.pieces.push_back(PieceOf(fields_[i]));
            } else if (record == "unpack") {
                ButtonAction& action = ActionOfLastButton(menu);
                Expect(10);
                action.kind = ButtonAction::Kind::Unpack;
                action.unpack = {fields_[3], fields_[4], fields_[5], fields_[6], fields_[7],
                                 fields_[8], fields_[9], Number(1),  Number(2)};
            } else if (record == "stacking") {
                stacking.assign(fields_.begin() + 1, fields_.end());
            } else if (record == "end") {
                Expect(1);
                ended = true;
            } else {
                Fail("unknown record \"" + record + "\"");
            }
        }
        if (!ended) Fail("the menu ends before its \"end\" record");
        if (menu.title.empty() || menu.caption.empty() || menu.clientWidth <= 0 || menu.clientHeight <= 0)
            Fail("the menu lacks its title, caption or client size");
        for (std::size_t i = 0; i < menu.controls.size(); ++i) {
            if (menu.controls[i].kind == ControlKind::PushButton && menu.actions[i].kind == ButtonAction::Kind::NoAction)
                Fail("button \"" + menu.controls[i].name + "\" has no action");
        }
        std::set<std::string> seen;
        for (const std::string& name : stacking) {
            if (!seen.insert(name).second) Fail("\"" + name + "\" is stacked twice");
            menu.stacking.push_back(menu.Named(name));
        }
        if (menu.stacking.size() != menu.controls.size()) Fail("the stacking order leaves out a control");
        return menu;
    }

private:
    bool NextLine() {
        if (pos_ >= text_.size()) return false;
        const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
        const std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++line_;
        fields_.assign(1, std::string());
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '\t') {
                fields_.emplace_back();
            } else if (c == '\\') {
                if (++i == line.size()) Fail("a backslash ends the line");
                switch (line[i]) {
                    case '\\': fields_.back() += '\\'; break;
                    case 't': fields_.back() += '\t'; break;
                    case 'n': fields_.back() += '\n'; break;
                    case 'r': fields_.back() += '\r'; break;
                    default: Fail(std::string("unknown escape \\") + line[i]);
                }
            } else {
                fields_.back() += c;
            }
        }
        return true;
    }

    std::size_t Count() const { return fields_.size(); }

    void Expect(std::size_t count) const {
        if (Count() != count)
            Fail("\"" + fields_[0] + "\" takes " + std::to_string(count - 1) + " fields, not " +
                 std::to_string(Count() - 1));
    }

    int Number(std::size_t field) const {
        const std::string& text = fields_[field];
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            Fail("\"" + text + "\" is not a whole number");
        return value;
    }

    Rewriting Rewrite(const std::string& text) const {
        if (text == "none") return Rewriting::Unchanged;
        if (text == "collapse") return Rewriting::CollapseBackslashes;
        Fail("unknown rewriting \"" + text + "\"");
    }

    Piece PieceOf(const std::string& field) const {
        if (field == "F") return {PieceKind::ApplicationFolder};
        if (field == "Q") return {PieceKind::QuoteCharacter};
        if (!field.empty() && field[0] == 'E') return {PieceKind::EnvironmentValue, field.substr(1)};
        if (!field.empty() && field[0] == 'L') return {PieceKind::Literal, field.substr(1)};
        Fail("unknown piece \"" + field + "\"");
    }

    ButtonAction& ActionOfLastButton(Menu& menu) const {
        if (menu.controls.empty() || menu.controls.back().kind != ControlKind::PushButton ||
            menu.actions.back().kind != ButtonAction::Kind::NoAction)
            Fail("an action record must follow its button");
        return menu.actions.back();
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw MenuError("built-in menu, line " + std::to_string(line_) + ": " + what);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 0;
    std::vector<std::string> fields_;
};

}  // namespace

Menu ReadMenu(std::string_view text) { return Reader(text).Read(); }

const ControlLayout& Menu::Layout(ControlId id) const {
    const auto index = static_cast<std::size_t>(id);
    if (index >= controls.size()) throw MenuError("no control " + std::to_string(index) + " in the menu");
    return controls[index];
}

const ButtonAction& Menu::Action(ControlId id) const {
    Layout(id);
    return actions[static_cast<std::size_t>(id)];
}

ControlId Menu::Named(std::string_view name) const {
    for (const ControlLayout& control : controls)
        if (control.name == name) return control.id;
    throw MenuError("no control named \"" + std::string(name) + "\" in the menu");
}

}  // namespace zuk
