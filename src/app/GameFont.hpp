// The one font file of the game and the family it holds, shared by the two font asset classes.
#pragma once

namespace GameFont {
inline constexpr const char* name = "HannariMincho";
inline constexpr const char* path = "assets/font/Hannari.otf";
} // namespace GameFont
