/*
 * Checks how header fields are stored and looked up, and what requests and responses derive from
 * them: expected length, media type and suggested file name. Names match in any case, while the
 * list keeps its order and a spelling of each name. Most cases build fields or a response directly
 * and read the derived value back, with no network involved.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/HTTPHeaderFields.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLRequest.h"

using platform::net::HTTPHeaderFields;
using platform::net::HTTPURLResponse;
using platform::net::URLRequest;

namespace {

// Setting an existing name overwrites both value and spelling but keeps the position, whereas
// adding keeps the first spelling and joins the values with a comma and a space.
TEST(HTTPHeaderFields, SetReplacesAndAddAppendsRegardlessOfCase) {
  URLRequest request("https://accounts.kelo.test/");
  request.setValue("text/plain", "Content-Type");
  request.setValue("application/json", "content-type");
  request.addValue("gzip", "Accept-Encoding");
  request.addValue("br", "ACCEPT-ENCODING");

  const auto& fields = request.allHTTPHeaderFields().fields();
  ASSERT_EQ(fields.size(), 2U);
  EXPECT_EQ(fields[0], (HTTPHeaderFields::Field{"content-type", "application/json"}));
  EXPECT_EQ(fields[1], (HTTPHeaderFields::Field{"Accept-Encoding", "gzip, br"}));
  EXPECT_EQ(request.valueForHTTPHeaderField("CONTENT-TYPE"), "application/json");

  request.removeValueForHTTPHeaderField("Content-type");
  EXPECT_FALSE(request.valueForHTTPHeaderField("Content-Type"));
  EXPECT_EQ(request.httpMethod(), "GET");
  EXPECT_FALSE(request.httpBody()) << "no body unless one is set";
}

TEST(HTTPHeaderFields, ResponseKeepsNamesAsReceivedAndFindsThemInAnyCase) {
  HTTPURLResponse response("https://search.kelo.test/", 200, {{"X-Trace-ID", "abc"}, {"Set-Cookie", "a=1"}});
  // Builds a new response from a changed copy of the old one's fields, as the fields are added to
  // before the response exists.
  response = HTTPURLResponse(response.url(), 200, [&] {
    auto fields = response.allHeaderFields();
    fields.add("set-cookie", "b=2");
    return fields;
  }());
  EXPECT_EQ(response.allHeaderFields().fields()[0].first, "X-Trace-ID");
  EXPECT_EQ(response.valueForHTTPHeaderField("x-trace-id"), "abc");
  EXPECT_EQ(response.valueForHTTPHeaderField("SET-COOKIE"), "a=1, b=2");
  EXPECT_FALSE(response.valueForHTTPHeaderField("X-Missing"));
}

// A reply's head is outside input: many fields, or one folded over many lines, cost no more than
// their bytes (a walk per field made this minutes long).
TEST(HTTPHeaderFields, AHeadOfManyFieldsAndFoldsKeepsEachInItsPlace) {
  constexpr int kFields = 100000;
  HTTPHeaderFields fields;
  // The first loop creates the fields, the second finds each again under another case and joins a
  // value to it, and the third extends a single field 100000 times.
  for (int each = 0; each < kFields; ++each) fields.add("X-Field-" + std::to_string(each), "a");
  for (int each = 0; each < kFields; ++each) fields.add("x-field-" + std::to_string(each), "b");
  for (int each = 0; each < kFields; ++each) fields.continueValue("X-FIELD-7", "c");

  ASSERT_EQ(fields.fields().size(), static_cast<std::size_t>(kFields));
  EXPECT_EQ(fields.fields()[kFields - 1], (HTTPHeaderFields::Field{"X-Field-99999", "a, b"}));
  // Each continuation adds two bytes, a separator and the "c", so the length is 4 + 2 * 100000 =
  // 200004.
  EXPECT_EQ(fields.value("x-field-7")->size(), std::string("a, b").size() + 2 * kFields);

  fields.remove("X-Field-3");
  EXPECT_FALSE(fields.contains("X-Field-3"));
  // Removing index 3 moves every later field down by one, so lookups by name must follow:
  // X-Field-99999, read below, now sits at index 99998.
  EXPECT_EQ(fields.fields()[3].first, "X-Field-4");
  fields.set("X-FIELD-4", "d");
  EXPECT_EQ(fields.fields()[3], (HTTPHeaderFields::Field{"X-FIELD-4", "d"}));
  EXPECT_EQ(fields.value("X-Field-99999"), "a, b");
}

// An absent value means the header is not set at all, which differs from a header set to an empty
// string.
struct LengthCase {
  std::optional<std::string> contentLength;
  std::int64_t expected;
};

class ExpectedContentLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ExpectedContentLength, IsTheAnnouncedLengthOrMinusOne) {
  HTTPHeaderFields fields;
  if (GetParam().contentLength) fields.set("Content-Length", *GetParam().contentLength);
  EXPECT_EQ(HTTPURLResponse("https://search.kelo.test/", 200, fields).expectedContentLength(),
            GetParam().expected);
}

// Blanks around the number are accepted, but a sign, trailing letters or more digits than 64 bits
// can hold give -1, the same answer as no header. A caller therefore sees one value for an unknown
// length.
INSTANTIATE_TEST_SUITE_P(Cases, ExpectedContentLength,
                         ::testing::Values(LengthCase{"1234", 1234}, LengthCase{" 7 ", 7},
                                           LengthCase{std::nullopt, -1}, LengthCase{"", -1},
                                           LengthCase{"-5", -1}, LengthCase{"12abc", -1},
                                           LengthCase{"99999999999999999999999", -1}));

TEST(HTTPURLResponse, MimeTypeIsTheLowerCasedMediaTypeWithoutParameters) {
  EXPECT_EQ(HTTPURLResponse("u", 200, {{"Content-Type", "Text/HTML; charset=utf-8"}}).mimeType(),
            "text/html");
  EXPECT_FALSE(HTTPURLResponse("u", 200, {}).mimeType());
  // With nothing before the semicolon there is no media type, and the result is absent rather than
  // an empty string.
  EXPECT_FALSE(HTTPURLResponse("u", 200, {{"Content-Type", " ; charset=utf-8"}}).mimeType());
}

TEST(HTTPURLResponse, AProtocolsResponseCarriesItsMediaTypeAndKnownLength) {
  // Length -1 stands for unknown and comes back as such; without a charset the Content-Type is the
  // bare media type.
  const auto unknown = HTTPURLResponse::withMIMEType("https://a.test/i", "image/png", -1, std::nullopt);
  EXPECT_EQ(unknown.statusCode(), 200);
  EXPECT_EQ(unknown.mimeType(), "image/png");
  EXPECT_EQ(unknown.expectedContentLength(), -1);
  EXPECT_EQ(unknown.valueForHTTPHeaderField("Content-Type"), "image/png");
  const auto text = HTTPURLResponse::withMIMEType("https://a.test/t", "text/plain", 12, "utf-8");
  EXPECT_EQ(text.valueForHTTPHeaderField("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(text.expectedContentLength(), 12);
}

// A file name from the header wins over the last path component, and "Unknown" is used when the
// path has none either. An empty header name counts as missing.
TEST(HTTPURLResponse, SuggestedFilenameFollowsContentDispositionElseThePath) {
  struct Case {
    std::string url;
    std::optional<std::string> disposition;
    std::string expected;
  };
  // Path names are percent-decoded. Inside quotes a semicolon belongs to the name and a backslash
  // escapes a quote. The extended filename* form beats the plain one when it is UTF-8; in the
  // ISO-8859-1 case the plain name is used instead.
  const Case cases[] = {
      {"https://a.test/files/report.pdf?x=1", std::nullopt, "report.pdf"},
      {"https://a.test/files/My%20File.txt", std::nullopt, "My File.txt"},
      {"https://a.test/", std::nullopt, "Unknown"},
      {"https://a.test/x", "attachment; filename=plain.doc", "plain.doc"},
      {"https://a.test/x", R"(attachment; filename="semi;colon \"q\".xls"; size=3)", R"(semi;colon "q".xls)"},
      {"https://a.test/x", "attachment; FILENAME*=UTF-8''%C3%A9t%C3%A9.pdf; filename=\"ete.pdf\"",
       "\u00e9t\u00e9.pdf"},
      {"https://a.test/x", "attachment; filename*=ISO-8859-1''caf%E9.pdf; filename=cafe.pdf", "cafe.pdf"},
      {"https://a.test/x", "attachment; filename=../../etc/passwd", "../../etc/passwd"},
      {"https://a.test/last", "inline", "last"},
      {"https://a.test/last", "attachment; filename=\"\"", "last"},
  };
  for (const auto& [url, disposition, expected] : cases) {
    platform::net::HTTPHeaderFields fields;
    if (disposition) fields.set("Content-Disposition", *disposition);
    EXPECT_EQ(HTTPURLResponse(url, 200, fields).suggestedFilename(), expected)
        << url << " " << disposition.value_or("");
  }
}

}  // namespace
