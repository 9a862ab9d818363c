// The standard icons of the launcher's message boxes, looked up once per run.
// Qt's style looks a box's icon and its buttons' icons up in the desktop's
// icon theme each time a box is built, and an icon that the theme lacks is
// searched for anew in every folder of the theme, each time: with the plain
// hicolor theme that is some 15 ms of every Yes/No box. Boxes built through
// the style here ask the theme once per icon, and the launcher asks ahead,
// while it waits on the user or on a program.
#pragma once

class QMessageBox;

namespace zuk {

// Gives the box and its button row the remembered icons. Without an
// application object, or when the application's style cannot be made again,
// the box keeps the application's own style.
void UseRememberedIcons(QMessageBox& box);

// Looks up one icon not yet remembered of the boxes that follow the
// unpacking. False once all of them are known.
bool RememberNextIcon();

}  // namespace zuk
