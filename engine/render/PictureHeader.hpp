#pragma once
// Pictures that come from outside the game (downloads): their format and size are read from the
// first bytes, so that a picture claiming huge sides is refused before a decoder reserves its
// pixels, and the decoder is told the format instead of guessing it from the bytes.

#include <string>
#include <string_view>

namespace candy {

class Texture;

struct PictureHeader {
    const char* format = ""; // "PNG", "JPG", "GIF" or "BMP" (the decoder's names)
    // The largest sides the decoder may reserve pixels for (a GIF's screen or any of its frames).
    long long width = 0;
    long long height = 0;
};

// False (with `error`) when the bytes are no PNG, JPEG, GIF or BMP picture or end before their
// size is given.
bool readPictureHeader(std::string_view bytes, PictureHeader& out, std::string& error);

// Decodes downloaded bytes into `into`, refusing a picture wider or higher than maxSide pixels,
// by its header and again after decoding. On failure `into` holds the failed picture below.
bool decodeDownloadedPicture(std::string_view bytes, int maxSide, Texture& into, std::string& error);

// The small picture shown where a download failed: a soft pink tile with a white frame.
void makeFailedPicture(Texture& into);

} // namespace candy
