#pragma once

// The toolbar's and the window's icons (":/icons/<n>.svg") live in this
// static library; a program takes them in only when something calls this,
// so every user of an icon does, before it asks for one. Cheap after the
// first call.
void KxInitIcons();
