#pragma once
// The keys of the typewriter block named by their place on the keyboard: the codes of the
// toolkit's keyboard grid (KeyboardPosition) and of the platform key codes skins name ("32"),
// which are those of the ANSI keyboard the toolkit was first written for. Each platform finds
// the character the user's layout puts on the key at that place: the GTK platform through the
// X key code of the same place, the headless one from a US layout.

#include "base/Types.h"

#include <cstddef>

namespace Quillmark::UI::Platform {

struct KeyPlace
{
	uint8 code;            // the place's code
	uint8 hardwareCode;    // the X key code of the place: the evdev code plus 8
	char16 usCharacter;    // what a US layout gives without modifiers
};

inline constexpr KeyPlace kKeyPlaces[] = {
    {0, 38, u'a'},   {1, 39, u's'},   {2, 40, u'd'},    {3, 41, u'f'},  {4, 43, u'h'},  {5, 42, u'g'},  {6, 52, u'z'},
    {7, 53, u'x'},   {8, 54, u'c'},   {9, 55, u'v'},    {11, 56, u'b'}, {12, 24, u'q'}, {13, 25, u'w'}, {14, 26, u'e'},
    {15, 27, u'r'},  {16, 29, u'y'},  {17, 28, u't'},   {18, 10, u'1'}, {19, 11, u'2'}, {20, 12, u'3'}, {21, 13, u'4'},
    {22, 15, u'6'},  {23, 14, u'5'},  {24, 21, u'='},   {25, 18, u'9'}, {26, 16, u'7'}, {27, 20, u'-'}, {28, 17, u'8'},
    {29, 19, u'0'},  {30, 35, u']'},  {31, 32, u'o'},   {32, 30, u'u'}, {33, 34, u'['}, {34, 31, u'i'}, {35, 33, u'p'},
    {37, 46, u'l'},  {38, 44, u'j'},  {39, 48, u'\''},  {40, 45, u'k'}, {41, 47, u';'}, {42, 51, u'\\'}, {43, 59, u','},
    {44, 61, u'/'},  {45, 57, u'n'},  {46, 58, u'm'},   {47, 60, u'.'}, {48, 23, u'\t'}, {49, 65, u' '}, {50, 49, u'`'},
};

// The key at the place code; null for a code that names no key of the typewriter block.
inline const KeyPlace* findKeyPlace(uint32 code)
{
	for(const KeyPlace& place : kKeyPlaces)
		if(place.code == code)
			return &place;
	return nullptr;
}

} // namespace Quillmark::UI::Platform
