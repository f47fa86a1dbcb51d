/*
 * Checks two conversions of outside text: a message turned into HTML with clickable addresses, and
 * a URL turned into the file name for its download. Both are driven by tables of input and exact
 * expected output and share no state.
 */
#include "OvDownloadFileName.h"
#include "OvRegExpTools.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

namespace {

struct LinkCase {
    const char *text;
    const char *html;
};

TEST(MessageLinksTest, TextIsEscapedAndAddressesAreQuotedLinks)
{
    const LinkCase cases[] = {
        {"a<b>c", "a&lt;b&gt;c"},
        {"line one\nline two", "line one<br />line two"},
        {"Tom & \"Jerry\"", "Tom &amp; &quot;Jerry&quot;"},
        {"see www.example.com now", "see <a href=\"http://www.example.com\">www.example.com</a> now"},
        {"HTTP://WWW.EXAMPLE.ORG", "<a href=\"HTTP://WWW.EXAMPLE.ORG\">HTTP://WWW.EXAMPLE.ORG</a>"},
        {"example.com alone", "example.com alone"},
        {"ftp://10.0.0.255:2121/files/a.bin x",
         "<a href=\"ftp://10.0.0.255:2121/files/a.bin\">ftp://10.0.0.255:2121/files/a.bin</a> x"},
        {"https://example.co.uk/path?a=1&b=2",
         "<a href=\"https://example.co.uk/path?a=1&amp;b=2\">https://example.co.uk/path?a=1&amp;b=2</a>"},
        // A path cannot break out of the quoted target or the link text.
        {"http://evil.com/\"onmouseover=\"x()<script>",
         "<a href=\"http://evil.com/&quot;onmouseover=&quot;x()&lt;script&gt;\">"
         "http://evil.com/&quot;onmouseover=&quot;x()&lt;script&gt;</a>"},
        {"'http://a.com/x'", "'<a href=\"http://a.com/x\">http://a.com/x</a>'"},
        // Regression: a top-level domain outside a short list was cut to two letters.
        {"http://evil.example/x", "<a href=\"http://evil.example/x\">http://evil.example/x</a>"},
        {"see www.shop.museum.", "see <a href=\"http://www.shop.museum\">www.shop.museum</a>."},
        {"https://a.b.technology:8443 ok",
         "<a href=\"https://a.b.technology:8443\">https://a.b.technology:8443</a> ok"},
        {"http://host.example2/x", "http://host.example2/x"},
        {"two www.a.net\nwww.b.org",
         "two <a href=\"http://www.a.net\">www.a.net</a><br /><a href=\"http://www.b.org\">www.b.org</a>"},
    };
    // The table's char pointers end at the first NUL, so the text with NULs is built from QChar(0)
    // after the loop.
    for (const auto &c : cases)
        EXPECT_EQ(OvRegExpTools::encodeUrlInSmsText(QString::fromUtf8(c.text)), QString::fromUtf8(c.html)) << c.text;
    // Regression: the text after a NUL was lost in the reading pane.
    EXPECT_EQ(OvRegExpTools::encodeUrlInSmsText(QStringLiteral("a") + QChar(0) + QStringLiteral("b www.x.org/p") + QChar(0)),
              QStringLiteral("a\uFFFDb <a href=\"http://www.x.org/p\uFFFD\">www.x.org/p\uFFFD</a>"));
}

struct NameCase {
    const char *url;
    const char *name;
};

TEST(DownloadFileNameTest, NamesAreSafeToJoinToTheFolder)
{
    // Percent codes are decoded before the last path part is taken: "..%2F..%2Fetc%2Fpasswd"
    // becomes "../../etc/passwd" and leaves "passwd". Backslashes and control characters each turn
    // into an underscore, and a last part that is empty or ".." gives "index.html".
    const NameCase cases[] = {
        {"http://h.com/dir/update.bin", "update.bin"},
        {"http://h.com/dir/", "index.html"},
        {"http://h.com", "index.html"},
        {"http://h.com/a/..", "index.html"},
        {"http://h.com/a/%2E%2E", "index.html"},
        {"http://h.com/a/..%2F..%2Fetc%2Fpasswd", "passwd"},
        {"http://h.com/a/x%5C..%5Cy", "x_.._y"},
        {"http://h.com/a/bad%00name%0A", "bad_name_"},
        {"http://h.com/a/file.zip?x=1", "file.zip"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(downloadFileNameFor(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.name)) << c.url;
}

} // namespace
