// The text rules of the client: URL splitting, document names, Base64, the
// If-Modified-Since date and the request lines.
#include "net/HttpHeader.h"
#include "net/HttpUrl.h"
#include "net/WSockbuf.h"
#include "net/WinSockErrors.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orv
{
namespace
{

struct UrlCase {
    std::string url, proto, user, pass, host, port, path;
};

class ParseUrlTest : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(ParseUrlTest, SplitsIntoParts)
{
    const UrlCase& c = GetParam();
    const TUrlParts p = ParseURL(c.url);
    EXPECT_EQ(p.proto, c.proto);
    EXPECT_EQ(p.user, c.user);
    EXPECT_EQ(p.pass, c.pass);
    EXPECT_EQ(p.host, c.host);
    EXPECT_EQ(p.port, c.port);
    EXPECT_EQ(p.path, c.path);
}

INSTANTIATE_TEST_SUITE_P(Urls, ParseUrlTest,
    ::testing::Values(UrlCase { "http://www.example.com/cgi-bin/query?pg=q&q=abc", "http", "", "", "www.example.com",
                          "", "/cgi-bin/query?pg=q&q=abc" },
        UrlCase { "http://host", "http", "", "", "host", "", "" },
        UrlCase { "http://host:8080/x", "http", "", "", "host", "8080", "/x" },
        UrlCase { "http://joe:secret@host:81/a/b", "http", "joe", "secret", "host", "81", "/a/b" },
        UrlCase { "ftp://joe@host/f", "ftp", "joe", "", "host", "", "/f" },
        // the last ":" before the "@" belongs to the password
        UrlCase { "http://a:b:c@host/", "http", "a", "b:c", "host", "", "/" },
        UrlCase { "/relative/path", "http", "", "", "", "", "/relative/path" },
        UrlCase { "//host/x", "http", "", "", "", "", "/host/x" },
        UrlCase { "other.html", "", "", "", "other.html", "", "" },
        UrlCase { "host:3128", "", "", "", "host", "3128", "" },
        UrlCase { "HTTP:/abs", "http", "", "", "", "", "/abs" },
        UrlCase { "mailto:joe@host", "mailto", "joe", "", "host", "", "" }, UrlCase { "", "", "", "", "", "", "" }));

struct HeaderCase {
    std::string line;
    bool status;
    int code;
    std::string reason;
    bool field;
    std::string name, value;
};
class HeaderLineTest : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(HeaderLineTest, ReadsStatusOrField)
{
    const HeaderCase& c = GetParam();
    int code = -1;
    std::string reason = "unset", name, value;
    EXPECT_EQ(ParseStatusLine(c.line, code, reason), c.status);
    if (c.status) {
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(reason, c.reason);
        return;
    }
    EXPECT_EQ(SplitHeaderField(c.line, name, value), c.field);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Lines, HeaderLineTest,
    ::testing::Values(HeaderCase { "HTTP/1.0 200 OK", true, 200, "OK", false, "", "" },
        HeaderCase { "HTTP/1.1 404 Not Found", true, 404, "Not Found", false, "", "" },
        HeaderCase { "HTTP/1.1 302", true, 302, "", false, "", "" },
        // only these two versions make a status line
        HeaderCase { "HTTP/2 200 OK", false, 0, "", false, "", "" },
        HeaderCase { "Content-Type: text/html", false, 0, "", true, "content-type", "text/html" },
        HeaderCase { "LOCATION: http://h:81/x", false, 0, "", true, "location", "http://h:81/x" },
        HeaderCase { "X-Tight:v", false, 0, "", true, "x-tight", "" },
        HeaderCase { "no colon here", false, 0, "", false, "", "" }));

TEST(HeaderNumberTest, ReadsLeadingDigits)
{
    EXPECT_EQ(HeaderNumber(" 20971520 "), 20971520);
    EXPECT_EQ(HeaderNumber("5368709120"), 5368709120LL); // beyond 32 bits
    EXPECT_EQ(HeaderNumber("12abc"), 12);
    EXPECT_EQ(HeaderNumber("abc"), 0);
}

struct DocCase {
    std::string path, name;
};
class DocNameTest : public ::testing::TestWithParam<DocCase>
{
};

TEST_P(DocNameTest, NamesTheDocument)
{
    EXPECT_EQ(DocNameFromPath(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Paths, DocNameTest,
    ::testing::Values(DocCase { "/cgi-bin/query?pg=q&q=", "query" }, DocCase { "", "document.htm" },
        DocCase { "/", "document.htm" }, DocCase { "/?q=1", "" }, DocCase { "/dir/", "dir" },
        DocCase { "/a/page.html", "page.html" }, DocCase { "/" + std::string(300, 'x'), std::string(255, 'x') }));

TEST(RenameExeTest, OnlyExeServedAsHtml)
{
    EXPECT_EQ(RenameExeDocument("setup.EXE", "text/html"), "setup.htm");
    EXPECT_EQ(RenameExeDocument("setup.exe", "application/octet-stream"), "setup.exe");
    EXPECT_EQ(RenameExeDocument("page.html", "text/html"), "page.html");
}

TEST(Base64Test, FollowsTheStandardWithPadding)
{
    EXPECT_EQ(Base64Encode(""), "");
    EXPECT_EQ(Base64Encode("f"), "Zg==");
    EXPECT_EQ(Base64Encode("fo"), "Zm8=");
    EXPECT_EQ(Base64Encode("foo"), "Zm9v");
    EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(Base64Encode("Aladdin:open sesame"), "QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(Base64Encode(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(HttpDateTest, FormatsDayMonthAndTime)
{
    EXPECT_EQ(HttpDateText({ 1998, 3, 1, 7, 5, 9, 7 }), "Sun, 01 Mar 1998 07:05:09");
    EXPECT_EQ(HttpDateText({ 2026, 12, 31, 23, 59, 0, 4 }), "Thu, 31 Dec 2026 23:59:00");
}

TEST(RequestLinesTest, ProgramsRequestIsLineHostAndEmptyLine)
{
    TRequestFields f;
    f.path = "/cgi-bin/query?pg=q&q=abc";
    f.hostName = "www.example.com";
    EXPECT_EQ(BuildRequestLines(f),
        (std::vector<std::string> { "GET /cgi-bin/query?pg=q&q=abc HTTP/1.0", "Host: www.example.com", "" }));
}

TEST(RequestLinesTest, EveryOptionalLineInOrder)
{
    TRequestFields f;
    f.path = "/";
    f.hostName = "h";
    f.sender = "me@h";
    f.reference = "http://ref/";
    f.agent = "Agent/1";
    f.noCache = true;
    f.modifiedSince = "Sun, 01 Mar 1998 07:05:09";
    f.username = "Aladdin";
    f.password = "open sesame";
    f.useProxy = true;
    f.proxyUsername = "p";
    f.proxyPassword = "q";
    f.cookie = "a=b";
    EXPECT_EQ(BuildRequestLines(f),
        (std::vector<std::string> { "GET / HTTP/1.0", "From: me@h", "Referer: http://ref/", "User-Agent: Agent/1",
            "Host: h", "Pragma: no-cache", "If-Modified-Since: Sun, 01 Mar 1998 07:05:09 GMT",
            "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==", "Proxy-Authorization: Basic cDpx", "Cookie: a=b",
            "" }));
    f.useProxy = false; // proxy credentials go only to a proxy
    EXPECT_EQ(BuildRequestLines(f).size(), 10u);
}

TEST(TBufferTest, WritesWhatFitsAndResetsWhenRead)
{
    TBuffer b(4);
    EXPECT_EQ(b.Write("abcdef", 6), 4);
    EXPECT_EQ(b.Write("x", 1), 0);
    int len = 0;
    EXPECT_EQ(std::string(b.Peek(len), 4), "abcd");
    b.Remove(3);
    const char* rest = b.Peek(len);
    EXPECT_EQ(std::string(rest, static_cast<size_t>(len)), "d");
    b.Remove(10); // never past the unread bytes
    b.Peek(len);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(b.Write("xy", 2), 2); // both counts went back to 0
    EXPECT_EQ(TBuffer(0).Size(), 1514);
    EXPECT_EQ(TBuffer(-5).Size(), 1514);
}

TEST(WinSockErrorsTest, DescribesCodesAndMapsErrno)
{
    EXPECT_EQ(WSocketErrorDesc(0), "No Error");
    EXPECT_EQ(WSocketErrorDesc(10047), "Address family not supported by protocol family");
    EXPECT_EQ(WSocketErrorDesc(10059), "Too many references: can't splice");
    EXPECT_EQ(WSocketErrorDesc(11004), "No Data");
    EXPECT_EQ(WSocketErrorDesc(10000), "Not a WinSock error");
    EXPECT_EQ(winSockErrorFromErrno(ECONNREFUSED), 10061);
    EXPECT_EQ(winSockErrorFromErrno(ECONNRESET), 10054);
    EXPECT_EQ(winSockErrorFromErrno(ETIMEDOUT), 10060);
    EXPECT_EQ(winSockErrorFromErrno(EHOSTUNREACH), 10065);
    EXPECT_EQ(winSockErrorFromErrno(EWOULDBLOCK), 10035);
    EXPECT_EQ(WSocketErrorDesc(winSockErrorFromErrno(ENODATA)), "Not a WinSock error");
}

} // namespace
} // namespace orv
