/*
 * Finds text by its non-black pixels, ignoring the top byte of each. textLines scans the rows
 * downwards and grows one box for each unbroken run of rows that hold such pixels.
 * lineIsInShadesOf then checks the colours inside one box.
 */
#include "tests/presentation/text_lines.h"

#include "platform/graphics/graphics.h"

#include <algorithm>

std::vector<TextLine> textLines(const std::vector<std::uint32_t>& pixels) {
    std::vector<TextLine> lines;
    bool inLine = false;
    for (int y = 0; y < backBufferHeight; ++y) {
        int left = backBufferWidth;
        int right = -1;
        for (int x = 0; x < backBufferWidth; ++x) {
            if ((pixels[y * backBufferWidth + x] & 0x00FFFFFF) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // right is still -1 when the whole row is black, which ends the current run.
        if (right < 0) {
            inLine = false;
            continue;
        }
        if (!inLine) {
            lines.push_back({left, y, right, y});
            inLine = true;
        }
        TextLine& line = lines.back();
        line.left = std::min(line.left, left);
        line.right = std::max(line.right, right);
        line.bottom = y;
    }
    return lines;
}

bool lineIsInShadesOf(const std::vector<std::uint32_t>& pixels, const TextLine& line,
                      std::uint32_t channels) {
    for (int y = line.top; y <= line.bottom; ++y) {
        for (int x = line.left; x <= line.right; ++x) {
            // With channels 0x00FF00 the mask is 0xFF00FF, so 0x008000 passes and 0x010000 fails.
            if ((pixels[y * backBufferWidth + x] & 0x00FFFFFF & ~channels) != 0) {
                return false;
            }
        }
    }
    return true;
}
