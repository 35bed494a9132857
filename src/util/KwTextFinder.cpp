/*
 * Searches for one fixed UTF-16 text inside many texts. The constructor stores the needle and
 * foundIn scans a QStringView for an exact match. When SSE2 is available, eight start positions
 * are filtered at once on the needle's first and last units, and only the candidates that pass
 * have their middle units compared. A scalar loop then handles the remaining positions, or all of
 * them without SSE2.
 */
#include "util/KwTextFinder.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

TKwTextFinder::TKwTextFinder(const QString& needle) : m_needle(needle) {}

bool TKwTextFinder::foundIn(QStringView text) const
{
    const int m = m_needle.size();
    const int n = text.size();
    if (m == 0)
        return true;
    if (m > n)
        return false;
    const ushort* hay = reinterpret_cast<const ushort*>(text.data());
    const ushort* needle = reinterpret_cast<const ushort*>(m_needle.constData());
    const int last = n - m; // the last position the needle can start at
    int i = 0;
#ifdef __SSE2__
    // Positions i..i+7 whose first and last characters match the needle's, then the rest.
    const __m128i first = _mm_set1_epi16(short(needle[0]));
    const __m128i final = _mm_set1_epi16(short(needle[m - 1]));
    // i + 7 <= last keeps all eight start positions valid. The second load reads up to index last
    // + m - 1 + 7 - 7... at most n - 1, so it stays inside the text.
    for (; i + 7 <= last; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + m - 1));
        int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, final)));
        while (mask) {
            // Each 16-bit lane sets two mask bits, so bit / 2 is the start offset. Clearing both
            // bits of that lane moves on to the next candidate.
            const int bit = __builtin_ctz(unsigned(mask)); // two bits per position
            if (std::memcmp(hay + i + bit / 2 + 1, needle + 1, size_t(m > 2 ? m - 2 : 0) * 2) == 0)
                return true;
            mask &= ~(3 << bit);
        }
    }
#endif
    // This loop resumes from wherever the vector loop stopped. For m of 1 or 2 the end checks
    // cover the whole needle and the compare length is zero.
    for (; i <= last; ++i) {
        if (hay[i] == needle[0] && hay[i + m - 1] == needle[m - 1] &&
            std::memcmp(hay + i + 1, needle + 1, size_t(m > 2 ? m - 2 : 0) * 2) == 0)
            return true;
    }
    return false;
}
