// The text rules of the operator web content: references found in a page, names and
// URLs of downloads, installed names and link rewriting.
#include "OvWebContentText.h"

#include <gtest/gtest.h>

namespace T = OvWebContentText;

namespace {
// The tables below hold plain C strings and pass through here at the point of use. Decoding as
// UTF-8 is the one conversion applied, so an escape such as %20 reaches the tested function
// exactly as written.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The scan is textual, not an HTML parse: it finds the tag word and takes the next quoted value,
// whichever attribute that belongs to.
TEST(WebContentText, ReferencesOnePerLineFirstQuotesDecide)
{
    struct Case {
        const char *line;
        QStringList images;
        QStringList sheets;
    };
    // In the imgbox row the word sits inside the id value, so the next quote is the one closing
    // id, and the value runs from there to the quote opening class, giving " class=". The link
    // rows work alike: with rel first, "stylesheet" itself is returned instead of x.css. A missing
    // or unclosed quote yields nothing. Tag words match in either case, while the value keeps its
    // own, as in "StyleSheet".
    const std::vector<Case> cases{
        {R"(<img src="images/banner.png">)", {q("images/banner.png")}, {}},
        {R"(<IMG SRC="a.png"> <img src="b.png">)", {q("a.png")}, {}},
        // The first quote at or after "img", wherever "img" stands.
        {R"(<p class="x"><img src="c.png">)", {q("c.png")}, {}},
        {R"(<div id="imgbox" class="y">)", {q(" class=")}, {}},
        {R"(<img src=noquotes.png>)", {}, {}},
        {R"(<img src="open.png>)", {}, {}},
        {R"(<link href="css/main.css" rel="stylesheet">)", {}, {q("css/main.css")}},
        {R"(<link rel="stylesheet" href="x.css">)", {}, {q("stylesheet")}},
        {R"(<LINK REL="StyleSheet" HREF="y.css">)", {}, {q("StyleSheet")}},
        {R"(<link rel=stylesheet>)", {}, {}},
        {R"(<p>plain text</p>)", {}, {}},
    };
    // Both functions run on each row, so a row also proves that the other kind finds nothing in
    // it.
    for (const Case &c : cases) {
        const QStringList lines{QString::fromUtf8(c.line)};
        EXPECT_EQ(T::imageReferences(lines), c.images) << c.line;
        EXPECT_EQ(T::styleSheetReferences(lines), c.sheets) << c.line;
    }
    // Both passes see every line: one reference of each kind per line, in page order.
    const QStringList page{q(R"(<img src="1.png">)"), q(R"(<link href="s.css" rel="stylesheet">)"),
                           q(R"(<img src="2.png"><img src="3.png">)")};
    // The third line holds two images but adds just 2.png; 3.png is lost to the limit of one per
    // line.
    EXPECT_EQ(T::imageReferences(page), (QStringList{q("1.png"), q("2.png")}));
    EXPECT_EQ(T::styleSheetReferences(page), QStringList{q("s.css")});
}

TEST(WebContentText, FileNamesAndResourceUrls)
{
    struct NameCase {
        const char *url;
        const char *name;
    };
    // The query is cut off and escapes are decoded. A path with no last segment becomes
    // index.html. The name ".." comes back unchanged, so a caller must still put the result
    // through isPlainFileName before using it on disk.
    const std::vector<NameCase> names{
        {"https://h/pages/Home%20screen.html", "Home screen.html"},
        {"https://h/pages/", "index.html"},
        {"https://h", "index.html"},
        {"https://h/ads/getAd?size=2", "getAd"},
        {"https://h/a/..", ".."},
    };
    for (const NameCase &c : names)
        EXPECT_EQ(T::fileNameOfUrl(QUrl(q(c.url))), q(c.name)) << c.url;

    struct PlainCase {
        const char *name;
        bool plain;
    };
    // A leading dot is enough to refuse a name, which covers ".", ".." and hidden files at once.
    // Both kinds of slash and the tab, a control character, are refused too, while a space is
    // allowed.
    const std::vector<PlainCase> plain{
        {"banner.png", true}, {"a b.png", true}, {"", false},   {".", false},        {"..", false},
        {".hidden", false},   {"a/b", false},    {"a\\b", false}, {"tab\there", false},
    };
    for (const PlainCase &c : plain)
        EXPECT_EQ(T::isPlainFileName(q(c.name)), c.plain) << c.name;

    // The base is kept percent-encoded. QUrl::path() decodes it, which is why the table below
    // expects the same folders with plain spaces.
    const QString base = T::homeResourceBase(q("content.example:8443"));
    EXPECT_EQ(base, q("https://content.example:8443/Custom-HTML%20Pages/HTML%20pages/"));
    struct UrlCase {
        const char *reference;
        const char *url;
        const char *checked;
    };
    // In these rows the part after the first slash is appended to the base: "images/banner.png"
    // loses its folder, while "/img/a.png" loses just the leading slash and keeps img. The third
    // column is the last segment as the page spelled it, with no decoding.
    const std::vector<UrlCase> urls{
        {"images/banner.png", "/Custom-HTML Pages/HTML pages/banner.png", "banner.png"},
        {"/img/a.png", "/Custom-HTML Pages/HTML pages/img/a.png", "a.png"},
        {"plain.png", "/Custom-HTML Pages/HTML pages/plain.png", "plain.png"},
        {"a%20b.png", "/Custom-HTML Pages/HTML pages/a b.png", "a%20b.png"},
    };
    for (const UrlCase &c : urls) {
        const QUrl url = T::homeResourceUrl(base, q(c.reference));
        EXPECT_EQ(url.host(), q("content.example")) << c.reference;
        EXPECT_EQ(url.path(), q(c.url)) << c.reference;
        EXPECT_EQ(T::lastSegment(q(c.reference)), q(c.checked)) << c.reference;
    }
    // The stored name of 'a%20b.png' is decoded while its check is not.
    EXPECT_EQ(T::fileNameOfUrl(T::homeResourceUrl(base, q("a%20b.png"))), q("a b.png"));
}

TEST(WebContentText, OnlyHttpsUrlsWithAHostAreFetched)
{
    struct Case {
        const char *url;
        bool fetch;
    };
    const std::vector<Case> cases{
        {"https://ads.example/getAd", true}, {"http://ads.example/getAd", false}, {"file:///etc/passwd", false},
        {"qrc:/Skin/logo.png", false},       {"data:image/png;base64,AAAA", false}, {"ftp://ads.example/getAd", false},
        {"https:///nohost", false},          {"getAd", false},                      {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(T::isFetchableUrl(QUrl(q(c.url))), c.fetch) << c.url;
}

TEST(WebContentText, AdvertisementImagesTakeTheConfiguredSize)
{
    struct Case {
        const char *name;
        const char *width;
        const char *height;
        const char *sized;
    };
    // Every dot-separated part before the extension is replaced by the size, so "ad.ad.png" turns
    // into "200x100.200x100.png". A name without a dot is replaced whole, and empty sizes leave
    // just the "x" between them.
    const std::vector<Case> cases{
        {"getAd", "300", "250", "300x250"},
        {"getAd", "", "", "x"},
        {"ad.ad.png", "200", "100", "200x100.200x100.png"},
        {"banner.png", "120", "60", "120x60.png"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(T::sizedImageName(q(c.name), q(c.width), q(c.height)), q(c.sized)) << c.name;
}

TEST(WebContentText, InstalledPagesPointAtLocalFiles)
{
    struct Case {
        const char *line;
        const char *home;
    };
    const std::vector<Case> home{
        {R"(<link href="css/main.css" rel="stylesheet">)", R"(<link href="style/main.css" rel="stylesheet">)"},
        {R"(<img src="images/banner.png"><img src="https://cdn.example/x/a.png">)",
         R"(<img src="res/banner.png"><img src="res/a.png">)"},
        {R"(<img src="flat.png">)", R"(<img src="res/flat.png">)"},
        {R"(<a href="https://portal.example/">portal</a>)", R"(<a href="https://portal.example/">portal</a>)"},
        {R"(<img src=broken.png>)", R"(<img src=broken.png>)"},
    };
    for (const Case &c : home)
        EXPECT_EQ(T::rewriteHomeLine(q(c.line), q("style"), q("res")), q(c.home)) << c.line;

    const QString downloaded =
        q(R"(<html><body><a href="https://ads.example/go"><img src="https://ads.example/getAd"/></a></body></html>)");
    // The anchor is cut out from its opening tag through its closing tag, with the remote image
    // address still inside; rewriteAdLine replaces that address later.
    const QString anchor = T::advertisementAnchor(downloaded);
    EXPECT_EQ(anchor, q(R"(<a href="https://ads.example/go"><img src="https://ads.example/getAd"/></a>)"));
    EXPECT_EQ(T::advertisementAnchor(q("<p>no link</p>")), QString());

    struct AdCase {
        const char *line;
        const char *installed;
    };
    // An anchor already around the image is replaced whole and the div outside it stays. A bare
    // image is replaced by the downloaded anchor, and a line without an image passes through
    // untouched.
    const std::vector<AdCase> ads{
        {R"(<div><a href="old"><img src="res/old.png"/></a></div>)",
         R"(<div><a href="https://ads.example/go"><img src="res/300x250"/></a></div>)"},
        {R"(<img src="res/old.png"/>)", R"(<a href="https://ads.example/go"><img src="res/300x250"/></a>)"},
        {R"(<p>no image here</p>)", R"(<p>no image here</p>)"},
    };
    for (const AdCase &c : ads)
        EXPECT_EQ(T::rewriteAdLine(q(c.line), anchor, q("res"), q("300x250")), q(c.installed)) << c.line;
    // A downloaded page without an anchor keeps the element and still points its image home.
    EXPECT_EQ(T::rewriteAdLine(q(R"(<img src="res/old.png"/>)"), QString(), q("res"), q("300x250")),
              q(R"(<img src="res/300x250"/>)"));
}

TEST(WebContentText, AHostileLineIsRewrittenInBoundedTime)
{
    // 1 MiB of one line repeating the searched words: the rewrite stops after its bound
    // of values instead of running for hours.
    QString line;
    // One copy is 41 characters, so the loop ends after 25576 copies with 1048616 characters.
    while (line.size() < (1 << 20))
        line += q(R"(<link href="a/b.css"><img src="x/y.png"/>)");
    const QString home = T::rewriteHomeLine(line, q("css"), q("res"));
    // Only the start is compared, because values past the bound need not be rewritten.
    EXPECT_TRUE(home.startsWith(q(R"(<link href="css/b.css"><img src="res/y.png"/>)")));
    const QString ad = T::rewriteAdLine(line, q("<a>ad</a>"), q("res"), q("1x1"));
    EXPECT_FALSE(ad.isEmpty());
}
