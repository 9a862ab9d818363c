/*
 * Maps a compression method number to a readable name through one switch, with no state.
 */
#include "libs/zip/Methods.h"

namespace zuk::zip {

std::string MethodName(std::uint16_t method) {
    switch (method) {
        case 0: return "stored";
        case 1: return "Shrink";
        // Numbers 2 to 5 share one name, as 20 and 93 do below. Gaps such as 7 reach the default
        // and give an empty string, which callers must expect.
        case 2:
        case 3:
        case 4:
        case 5: return "Reduce";
        case 6: return "Implode";
        case 8: return "Deflate";
        case 9: return "Deflate64";
        case 10: return "PKWARE DCL Implode";
        case 12: return "bzip2";
        case 14: return "LZMA";
        case 16: return "IBM z/OS CMPSC";
        case 18: return "IBM TERSE";
        case 19: return "IBM LZ77 z";
        case 20:
        case 93: return "Zstandard";
        case 94: return "MP3";
        case 95: return "XZ";
        case 96: return "JPEG";
        case 97: return "WavPack";
        case 98: return "PPMd";
        case kAesMethod: return "AES";
        default: return {};
    }
}

}  // namespace zuk::zip
