// Share codes: a board as short text a player can paste into a message.
//
// The text is base64url (no padding) of these bytes:
//   0      0x6B, the mark of a level code
//   1      the format version (1)
//   2-3    the code's length in bytes, little-endian, the checksum included
//   4...   the board, bit-packed, lowest bit first:
//            name length (6 bits, 0-32), then its bytes (8 bits each)
//            view half-height in quarter units (8), first peg + 1 (9; 0: none)
//            peg count (9); per peg x, y (7 each, two's complement quarter
//              units), radius - 4 (5, twentieths), solid (1)
//            wall count (8); per wall x1, y1, x2, y2 (7 each), thickness (2)
//            sibling pair count (8); per pair the two peg indices (8 each)
//          then zero bits up to a whole byte
//   last 4 the CRC-32 of every byte before it, little-endian
// A full board (256 pegs, 128 walls, 128 sibling pairs, a 32-byte name) is
// 1422 bytes, 1896 characters.
#pragma once
#include <string>

#include "levels/EditorBoard.h"

inline constexpr int kShareCodeVersion = 1;
/// Text longer than this is refused before it is decoded.
inline constexpr size_t kMaxShareCodeChars = 4096;

std::string EncodeShareCode(const EditorLevel& level);

/// Reads a code (spaces and line breaks around it are ignored). On failure
/// returns false with a message for the player, e.g. "this code is damaged:
/// its checksum does not match"; out is left untouched.
bool DecodeShareCode(const std::string& code, EditorLevel& out, std::string& error);

/// A code straight to a level the game plays, through the level loader's own
/// checks (overlapping pegs and the like are refused with its message).
bool LevelFromShareCode(const std::string& code, LevelData& out, std::string& error);
