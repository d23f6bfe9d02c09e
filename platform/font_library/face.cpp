#include "platform/font_library/face.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <vector>

namespace {

// Faces drawn in the same chancery hand, in order of likeness.
constexpr const char* chanceryFaces[] = {"Z003", "URW Chancery L", "TeX Gyre Chorus"};

std::vector<const char*> acceptedFamilies(const char* face) {
    std::vector<const char*> families{face};
    if (strcasecmp(face, "Monotype Corsiva") == 0) {
        families.insert(families.end(), std::begin(chanceryFaces), std::end(chanceryFaces));
    }
    return families;
}

bool isAccepted(const std::vector<const char*>& families, const char* family) {
    for (const char* accepted : families) {
        if (strcasecmp(accepted, family) == 0) {
            return true;
        }
    }
    return false;
}

const char* stringOf(FcPattern* font, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(font, object, 0, &value) != FcResultMatch) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(value);
}

// FreeType draws OpenType outlines best; fonts-urw-base35 ships Type 1 copies beside them.
bool isOpenType(FcPattern* font) {
    const char* format = stringOf(font, FC_FONTFORMAT);
    return format != nullptr &&
           (strcasecmp(format, "CFF") == 0 || strcasecmp(format, "TrueType") == 0);
}

FcPattern* patternOf(const std::vector<const char*>& families) {
    FcPattern* pattern = FcPatternCreate();
    for (const char* family : families) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// Every font fontconfig has, nearest to `families` first; null when it has none. The caller
// destroys the set.
FcFontSet* sortedFonts(const std::vector<const char*>& families) {
    FcPattern* pattern = patternOf(families);
    FcResult result;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    return sorted;
}

// fontconfig answers any family with its nearest font, DejaVu Sans for a missing chancery
// face: only a font of an accepted family counts, preferably an OpenType file of the best one.
std::string acceptedFile(const std::vector<const char*>& families) {
    FcFontSet* sorted = sortedFonts(families);
    if (sorted == nullptr) {
        return {};
    }
    std::string file;
    std::string bestFamily;
    for (int i = 0; i < sorted->nfont; ++i) {
        const char* family = stringOf(sorted->fonts[i], FC_FAMILY);
        const char* path = stringOf(sorted->fonts[i], FC_FILE);
        if (family == nullptr || path == nullptr || !isAccepted(families, family)) {
            continue;
        }
        if (bestFamily.empty()) {
            bestFamily = family;
            file = path;
        }
        if (bestFamily == family && isOpenType(sorted->fonts[i])) {
            file = path;
            break;
        }
    }
    FcFontSetDestroy(sorted);
    return file;
}

std::string matchedFile(const char* family) {
    FcPattern* pattern = patternOf({family});
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return {};
    }
    const char* path = stringOf(match, FC_FILE);
    std::string file = path == nullptr ? "" : path;
    FcPatternDestroy(match);
    return file;
}

// The desktop's monospace face: fontconfig's fonts in its order for "monospace", the first one
// whose file declares a fixed pitch. A font that declares none (some fixed-pitch fonts leave it
// out) or a proportional one that fontconfig offers where no fixed-pitch one is installed might
// break the columns of the text drawn in it, so it does not count.
std::string monospaceFile() {
    FcFontSet* sorted = sortedFonts({monospaceFace});
    if (sorted == nullptr) {
        return {};
    }
    std::string file;
    for (int i = 0; i < sorted->nfont && file.empty(); ++i) {
        int spacing = FC_PROPORTIONAL;
        const char* path = stringOf(sorted->fonts[i], FC_FILE);
        if (path != nullptr &&
            FcPatternGetInteger(sorted->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch &&
            spacing >= FC_MONO) {
            file = path;
        }
    }
    FcFontSetDestroy(sorted);
    return file;
}

} // namespace

std::string findFaceFile(const char* face) {
    if (FcInit() == FcFalse) {
        return {};
    }
    if (strcasecmp(face, monospaceFace) == 0) {
        return monospaceFile();
    }
    std::string file = acceptedFile(acceptedFamilies(face));
    return file.empty() ? matchedFile("cursive") : file;
}
