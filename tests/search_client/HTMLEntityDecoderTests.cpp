/*
 * Checks the decoding of HTML character references, both inside running text and for one reference
 * at a time. A table of named entities and a list of text cases go through decodedHTMLEntities,
 * while the remapped numbers from 128 to 159 go through decode, which gives a code point instead
 * of text. One further test bounds the time spent on a long run of ampersands.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "search_client/Utils/HTMLEntityDecoder.h"
#include "search_client/Utils/UTF8.h"
#include "tests/support/ThreadCPUClock.h"

namespace searchclienttest {
namespace {

using searchclient::HTMLEntityDecoder;

// With 800,000 ampersands, a search for the ";" that starts again at each one would take about
// 800,000² / 2, or 320 billion, steps, while a single pass reads some 800,000 characters.
constexpr std::size_t kLongRun = 800'000;

// Encodes one code point as UTF-8 bytes, so expected strings can be built from the numbers in the
// tables: 0xE9 becomes the two bytes C3 A9.
std::string utf8(char32_t codePoint) {
  std::string text;
  searchclient::UTF8::append(text, codePoint);
  return text;
}

// The 252 character entity references of HTML 4.01 with the characters that standard gives them.
const std::vector<std::pair<std::string, char32_t>> kHTML401 = {
    {"AElig", 0xC6},    {"Aacute", 0xC1},   {"Acirc", 0xC2},    {"Agrave", 0xC0},   {"Alpha", 0x391},
    {"Aring", 0xC5},    {"Atilde", 0xC3},   {"Auml", 0xC4},     {"Beta", 0x392},    {"Ccedil", 0xC7},
    {"Chi", 0x3A7},     {"Dagger", 0x2021}, {"Delta", 0x394},   {"ETH", 0xD0},      {"Eacute", 0xC9},
    {"Ecirc", 0xCA},    {"Egrave", 0xC8},   {"Epsilon", 0x395}, {"Eta", 0x397},     {"Euml", 0xCB},
    {"Gamma", 0x393},   {"Iacute", 0xCD},   {"Icirc", 0xCE},    {"Igrave", 0xCC},   {"Iota", 0x399},
    {"Iuml", 0xCF},     {"Kappa", 0x39A},   {"Lambda", 0x39B},  {"Mu", 0x39C},      {"Ntilde", 0xD1},
    {"Nu", 0x39D},      {"OElig", 0x152},   {"Oacute", 0xD3},   {"Ocirc", 0xD4},    {"Ograve", 0xD2},
    {"Omega", 0x3A9},   {"Omicron", 0x39F}, {"Oslash", 0xD8},   {"Otilde", 0xD5},   {"Ouml", 0xD6},
    {"Phi", 0x3A6},     {"Pi", 0x3A0},      {"Prime", 0x2033},  {"Psi", 0x3A8},     {"Rho", 0x3A1},
    {"Scaron", 0x160},  {"Sigma", 0x3A3},   {"THORN", 0xDE},    {"Tau", 0x3A4},     {"Theta", 0x398},
    {"Uacute", 0xDA},   {"Ucirc", 0xDB},    {"Ugrave", 0xD9},   {"Upsilon", 0x3A5}, {"Uuml", 0xDC},
    {"Xi", 0x39E},      {"Yacute", 0xDD},   {"Yuml", 0x178},    {"Zeta", 0x396},    {"aacute", 0xE1},
    {"acirc", 0xE2},    {"acute", 0xB4},    {"aelig", 0xE6},    {"agrave", 0xE0},   {"alefsym", 0x2135},
    {"alpha", 0x3B1},   {"amp", 0x26},      {"and", 0x2227},    {"ang", 0x2220},    {"aring", 0xE5},
    {"asymp", 0x2248},  {"atilde", 0xE3},   {"auml", 0xE4},     {"bdquo", 0x201E},  {"beta", 0x3B2},
    {"brvbar", 0xA6},   {"bull", 0x2022},   {"cap", 0x2229},    {"ccedil", 0xE7},   {"cedil", 0xB8},
    {"cent", 0xA2},     {"chi", 0x3C7},     {"circ", 0x2C6},    {"clubs", 0x2663},  {"cong", 0x2245},
    {"copy", 0xA9},     {"crarr", 0x21B5},  {"cup", 0x222A},    {"curren", 0xA4},   {"dArr", 0x21D3},
    {"dagger", 0x2020}, {"darr", 0x2193},   {"deg", 0xB0},      {"delta", 0x3B4},   {"diams", 0x2666},
    {"divide", 0xF7},   {"eacute", 0xE9},   {"ecirc", 0xEA},    {"egrave", 0xE8},   {"empty", 0x2205},
    {"emsp", 0x2003},   {"ensp", 0x2002},   {"epsilon", 0x3B5}, {"equiv", 0x2261},  {"eta", 0x3B7},
    {"eth", 0xF0},      {"euml", 0xEB},     {"euro", 0x20AC},   {"exist", 0x2203},  {"fnof", 0x192},
    {"forall", 0x2200}, {"frac12", 0xBD},   {"frac14", 0xBC},   {"frac34", 0xBE},   {"frasl", 0x2044},
    {"gamma", 0x3B3},   {"ge", 0x2265},     {"gt", 0x3E},       {"hArr", 0x21D4},   {"harr", 0x2194},
    {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xED},   {"icirc", 0xEE},    {"iexcl", 0xA1},
    {"igrave", 0xEC},   {"image", 0x2111},  {"infin", 0x221E},  {"int", 0x222B},    {"iota", 0x3B9},
    {"iquest", 0xBF},   {"isin", 0x2208},   {"iuml", 0xEF},     {"kappa", 0x3BA},   {"lArr", 0x21D0},
    {"lambda", 0x3BB},  {"lang", 0x2329},   {"laquo", 0xAB},    {"larr", 0x2190},   {"lceil", 0x2308},
    {"ldquo", 0x201C},  {"le", 0x2264},     {"lfloor", 0x230A}, {"lowast", 0x2217}, {"loz", 0x25CA},
    {"lrm", 0x200E},    {"lsaquo", 0x2039}, {"lsquo", 0x2018},  {"lt", 0x3C},       {"macr", 0xAF},
    {"mdash", 0x2014},  {"micro", 0xB5},    {"middot", 0xB7},   {"minus", 0x2212},  {"mu", 0x3BC},
    {"nabla", 0x2207},  {"nbsp", 0xA0},     {"ndash", 0x2013},  {"ne", 0x2260},     {"ni", 0x220B},
    {"not", 0xAC},      {"notin", 0x2209},  {"nsub", 0x2284},   {"ntilde", 0xF1},   {"nu", 0x3BD},
    {"oacute", 0xF3},   {"ocirc", 0xF4},    {"oelig", 0x153},   {"ograve", 0xF2},   {"oline", 0x203E},
    {"omega", 0x3C9},   {"omicron", 0x3BF}, {"oplus", 0x2295},  {"or", 0x2228},     {"ordf", 0xAA},
    {"ordm", 0xBA},     {"oslash", 0xF8},   {"otilde", 0xF5},   {"otimes", 0x2297}, {"ouml", 0xF6},
    {"para", 0xB6},     {"part", 0x2202},   {"permil", 0x2030}, {"perp", 0x22A5},   {"phi", 0x3C6},
    {"pi", 0x3C0},      {"piv", 0x3D6},     {"plusmn", 0xB1},   {"pound", 0xA3},    {"prime", 0x2032},
    {"prod", 0x220F},   {"prop", 0x221D},   {"psi", 0x3C8},     {"quot", 0x22},     {"rArr", 0x21D2},
    {"radic", 0x221A},  {"rang", 0x232A},   {"raquo", 0xBB},    {"rarr", 0x2192},   {"rceil", 0x2309},
    {"rdquo", 0x201D},  {"real", 0x211C},   {"reg", 0xAE},      {"rfloor", 0x230B}, {"rho", 0x3C1},
    {"rlm", 0x200F},    {"rsaquo", 0x203A}, {"rsquo", 0x2019},  {"sbquo", 0x201A},  {"scaron", 0x161},
    {"sdot", 0x22C5},   {"sect", 0xA7},     {"shy", 0xAD},      {"sigma", 0x3C3},   {"sigmaf", 0x3C2},
    {"sim", 0x223C},    {"spades", 0x2660}, {"sub", 0x2282},    {"sube", 0x2286},   {"sum", 0x2211},
    {"sup", 0x2283},    {"sup1", 0xB9},     {"sup2", 0xB2},     {"sup3", 0xB3},     {"supe", 0x2287},
    {"szlig", 0xDF},    {"tau", 0x3C4},     {"there4", 0x2234}, {"theta", 0x3B8},   {"thetasym", 0x3D1},
    {"thinsp", 0x2009}, {"thorn", 0xFE},    {"tilde", 0x2DC},   {"times", 0xD7},    {"trade", 0x2122},
    {"uArr", 0x21D1},   {"uacute", 0xFA},   {"uarr", 0x2191},   {"ucirc", 0xFB},    {"ugrave", 0xF9},
    {"uml", 0xA8},      {"upsih", 0x3D2},   {"upsilon", 0x3C5}, {"uuml", 0xFC},     {"weierp", 0x2118},
    {"xi", 0x3BE},      {"yacute", 0xFD},   {"yen", 0xA5},      {"yuml", 0xFF},     {"zeta", 0x3B6},
    {"zwj", 0x200D},    {"zwnj", 0x200C},
};

// The size is asserted first, so an entry lost from the table cannot go unnoticed as one case
// fewer. Each reference stands between "<" and ">", which shows that the text on both sides
// survives and that the "&" and ";" are consumed: "<&eacute;>" must become "<é>".
TEST(HTMLEntityDecoder, ResolvesEveryHTML401Entity) {
  ASSERT_EQ(kHTML401.size(), 252U);
  for (const auto& [name, codePoint] : kHTML401) {
    EXPECT_EQ(HTMLEntityDecoder::decodedHTMLEntities("<&" + name + ";>"), "<" + utf8(codePoint) + ">")
        << name;
  }
}

// One input text and its decoded form. The name becomes part of the test's name, so it must be
// unique in the list and consist of letters, digits and underscores only.
struct DecodeCase {
  std::string name;
  std::string text;
  std::string decoded;
};

class DecodedText : public ::testing::TestWithParam<DecodeCase> {};

// Compares whole strings, so a case fails as well when text around the reference changes, or when
// a reference that cannot be resolved is altered instead of being left as it stands.
TEST_P(DecodedText, ReplacesTheReferencesItCanResolve) {
  EXPECT_EQ(HTMLEntityDecoder::decodedHTMLEntities(GetParam().text), GetParam().decoded);
}

// Decimal references written without a leading zero are remapped as Windows-1252: "&#128;" gives
// U+20AC, while "&#x80;" and "&#0128;" both give U+0080. Unknown names, surrogates, negative
// numbers and values above U+10FFFF stay in the text unchanged. A reference without digits gives a
// NUL character, so its expected string is built with an explicit length; a plain literal would
// end at the NUL. Output is not decoded again: "&amp;lt;" ends as "&lt;".
INSTANTIATE_TEST_SUITE_P(
    HTMLEntityDecoder, DecodedText,
    ::testing::Values(
        DecodeCase{"Ampersand", "Tom &amp; Jerry", "Tom & Jerry"},
        DecodeCase{"LessAndGreater", "5 &lt; 6 &gt; 4", "5 < 6 > 4"},
        DecodeCase{"LoneAmpersandBeforeAReference", "a & b &amp; c", "a & b & c"},
        DecodeCase{"NoSemicolon", "AT&T", "AT&T"}, DecodeCase{"UnknownName", "AT&T; x", "AT&T; x"},
        DecodeCase{"NoAmpersand", "plain text;", "plain text;"},
        DecodeCase{"Apostrophe", "it&apos;s", "it's"},
        DecodeCase{"NamesAreCaseSensitive", "&AMP; &Amp;", "&AMP; &Amp;"},
        DecodeCase{"DecodedOnlyOnce", "&amp;lt;", "&lt;"}, DecodeCase{"Decimal", "&#65;", "A"},
        DecodeCase{"LowerHex", "&#x41;", "A"}, DecodeCase{"UpperHex", "&#X41;", "A"},
        DecodeCase{"LeadingZero", "&#0065;", "A"}, DecodeCase{"Windows1252Euro", "&#128;", "\u20AC"},
        DecodeCase{"Windows1252Quotes", "&#147;hi&#148;", "\u201Chi\u201D"},
        DecodeCase{"HexIsNotWindows1252", "&#x80;", utf8(0x80)},
        DecodeCase{"LeadingZeroIsNotWindows1252", "&#0128;", utf8(0x80)},
        DecodeCase{"UndefinedWindows1252Byte", "&#137;", utf8(0x89)},
        DecodeCase{"NoDigits", "a&#;b", std::string("a\0b", 3)},
        DecodeCase{"NoHexDigits", "&#x;", std::string(1, '\0')},
        DecodeCase{"DigitsThenLetters", "&#65abc;", "A"}, DecodeCase{"LeadingBlank", "&# 66;", "B"},
        DecodeCase{"HexPrefixTwice", "&#x0x43;", "C"}, DecodeCase{"Astral", "&#x1F600;", "\U0001F600"},
        DecodeCase{"Surrogate", "&#xD800;", "&#xD800;"},
        DecodeCase{"BeyondUnicode", "&#x110000;", "&#x110000;"},
        DecodeCase{"BeyondThirtyTwoBits", "&#99999999999;", "&#99999999999;"},
        DecodeCase{"Negative", "&#-65;", "&#-65;"},
        DecodeCase{"Overflow", "&#99999999999999999999999999;", "&#99999999999999999999999999;"},
        DecodeCase{"UnicodeAround", "caf\u00e9 &eacute;&nbsp;\u20ac", "caf\u00e9 \u00e9\u00a0\u20ac"},
        DecodeCase{"TrailingAmpersand", "fish &", "fish &"}),
    [](const auto& info) { return info.param.name; });

TEST(HTMLEntityDecoder, ARunOfAmpersandsBeforeOneSemicolonDecodesInLinearTime) {
  // Searching for the ";" again after every "&" took over ten seconds for this size; one pass
  // takes a fraction of one, even on a loaded machine.
  const std::string text = std::string(kLongRun, '&') + "amp;";
  // The span being timed holds the decoding and the comparison with the expected string, but not
  // the building of the input.
  const auto started = testsupport::ThreadCPUClock::now();
  // Only the last ampersand forms a reference, together with "amp;", and it decodes to "&" again.
  // The other 799,999 stay as they are, so the result is a run of 800,000.
  EXPECT_EQ(HTMLEntityDecoder::decodedHTMLEntities(text), std::string(kLongRun, '&'));
  EXPECT_LT(testsupport::ThreadCPUClock::now() - started, std::chrono::seconds(3));
}

TEST(HTMLEntityDecoder, HasTheWindows1252ReferencesItIsMeantToHave) {
  // The 26 numbers here and the six in the loop at the end cover 128 to 159 without a gap or an
  // overlap, so a mapping that is added, dropped or changed in that range makes this test fail.
  const std::vector<std::pair<int, char32_t>> mapped = {
      {128, 0x20AC}, {130, 0x201A}, {131, 0x0192}, {132, 0x201E}, {133, 0x2026}, {134, 0x2020}, {135, 0x2021},
      {136, 0x02C6}, {138, 0x0160}, {139, 0x2039}, {140, 0x0152}, {142, 0x017D}, {145, 0x2018}, {146, 0x2019},
      {147, 0x201C}, {148, 0x201D}, {149, 0x2022}, {150, 0x2013}, {151, 0x2014}, {152, 0x02DC}, {153, 0x2122},
      {154, 0x0161}, {155, 0x203A}, {156, 0x0153}, {158, 0x017E}, {159, 0x0178}};
  for (const auto& [value, codePoint] : mapped) {
    // Builds the plain decimal form, such as "&#128;". A hexadecimal form or a leading zero would
    // pass by the remapping, as the text cases above show.
    EXPECT_EQ(HTMLEntityDecoder::decode("&#" + std::to_string(value) + ";"), codePoint) << value;
  }
  // Numbers without a mapping keep their own value as the code point: "&#129;" gives U+0081.
  for (int unmapped : {129, 137, 141, 143, 144, 157}) {
    EXPECT_EQ(HTMLEntityDecoder::decode("&#" + std::to_string(unmapped) + ";"),
              static_cast<char32_t>(unmapped));
  }
}

}  // namespace
}  // namespace searchclienttest
