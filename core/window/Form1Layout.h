// The main window as plain data: its caption and client size, the eight
// controls with their geometry in twips, the stacking order and the focus
// order. Each toolkit builds its window from these tables.
#pragma once

#include <array>
#include <string_view>

#include "core/interfaces/WindowOps.h"

namespace zuk {

enum class ControlKind { PushButton, Picture };

struct ControlLayout {
    ControlId id;
    std::string_view name;
    ControlKind kind;
    std::string_view caption;  // UTF-8
    int left;                  // twips, from the client area's top-left corner
    int top;
    int width;
    int height;
    int tabIndex;
};

struct WindowLayout {
    std::string_view caption;
    int clientWidth;  // twips
    int clientHeight;
};

inline constexpr int kTwipsPerInch = 1440;

inline constexpr WindowLayout kForm1 = {"Zukora", 5340, 7230};

inline constexpr auto kControls = std::to_array<ControlLayout>({
    {ControlId::cmdreadme, "cmdreadme", ControlKind::PushButton, "Readme", 1200, 2880, 3015, 495, 0},
    {ControlId::cmdocodigo, "cmdocodigo", ControlKind::PushButton, "Documentação do Código", 1200, 3480, 3015, 495, 1},
    {ControlId::cmdmonografia, "cmdmonografia", ControlKind::PushButton, "Monografia", 1200, 4080, 3015, 495, 2},
    {ControlId::cmdinstjava, "cmdinstjava", ControlKind::PushButton, "Instalação da JVM", 1200, 4680, 3015, 495, 3},
    {ControlId::cmdinsprolog, "cmdinsprolog", ControlKind::PushButton, "Instalação do Prolog", 1200, 5280, 3015, 495, 4},
    {ControlId::cmdmanualuser, "cmdmanualuser", ControlKind::PushButton, "Manual do Usuário", 1200, 5880, 3015, 495, 5},
    {ControlId::cmdsimvec, "cmdsimvec", ControlKind::PushButton, "Descompactar Simulador", 1200, 6480, 3015, 495, 6},
    {ControlId::Picture1, "Picture1", ControlKind::Picture, "", -120, 0, 5475, 7260, 7},
});

// Front to back. Not the focus order.
inline constexpr auto kStackingOrder = std::to_array({
    ControlId::cmdinstjava,  ControlId::cmdsimvec,  ControlId::cmdmonografia, ControlId::cmdmanualuser,
    ControlId::cmdinsprolog, ControlId::cmdocodigo, ControlId::cmdreadme,     ControlId::Picture1,
});
static_assert(kStackingOrder.size() == kControls.size(), "every control has its place in the stacking order");

// One entry per control, in the order of the layout table.
template <typename T>
using PerControl = std::array<T, kControls.size()>;

// Pixels for a length or position in twips at the given resolution (15 twips
// a pixel at 96 dpi), rounded to the nearest pixel, halves away from zero, so
// that a rectangle whose edges are converted one by one keeps its physical
// size within a pixel at every resolution.
constexpr int TwipsToPixels(int twips, int dpi = 96) {
    const long long scaled = static_cast<long long>(twips) * dpi;
    const long long half = kTwipsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kTwipsPerInch : -((-scaled + half) / kTwipsPerInch));
}

const ControlLayout& LayoutOf(ControlId id);

// The controls sorted by tab index: where the focus goes on Tab.
PerControl<ControlId> FocusOrder();

// The control that Tab (forward) or Shift+Tab (backward) moves the focus to;
// the order wraps round at both ends.
ControlId NextInFocusOrder(ControlId from, bool forward);

}  // namespace zuk
