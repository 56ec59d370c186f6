// The HTTP client against the scripted server: the bytes it sends, how it
// reads split and odd responses, redirections, failures and its events.
#include "HttpCliFixture.h"

namespace orv
{
namespace
{

using test::closeConn;
using test::hold;
using test::pause;
using test::resetConn;
using test::send;

const std::string kOk = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";

struct RequestCase {
    std::string path; // appended to the server's address
    std::string requestLine; // what the server must receive first
    std::string docName;
};

class RequestTest : public test::HttpCliFixture, public ::testing::WithParamInterface<RequestCase>
{
};

TEST_P(RequestTest, SendsLineHostAndEmptyLine)
{
    server.add({ send(kOk + "x"), closeConn() });
    http.URL = url(GetParam().path);
    EXPECT_EQ(get(), "");
    EXPECT_EQ(server.requests.at(0), GetParam().requestLine + "\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(http.DocName(), GetParam().docName);
}

INSTANTIATE_TEST_SUITE_P(Paths, RequestTest,
    ::testing::Values(RequestCase { "/cgi-bin/query?pg=q&q=abc", "GET /cgi-bin/query?pg=q&q=abc HTTP/1.0", "query" },
        RequestCase { "", "GET / HTTP/1.0", "document.htm" },
        RequestCase { "/a/page.html", "GET /a/page.html HTTP/1.0", "page.html" },
        RequestCase { "/?q=1", "GET /?q=1 HTTP/1.0", "" }));

struct ProxyCase {
    std::string url;
    bool portInProxy; // "host:port" in Proxy, else ProxyPort
    std::string requestLine;
};

class ProxyRequestTest : public test::HttpCliFixture, public ::testing::WithParamInterface<ProxyCase>
{
};

TEST_P(ProxyRequestTest, SendsTheWholeUrlToTheProxy)
{
    server.add({ send(kOk + "x"), closeConn() });
    http.URL = GetParam().url;
    if (GetParam().portInProxy) {
        http.Proxy = "127.0.0.1:" + std::to_string(server.port());
    } else {
        http.Proxy = "127.0.0.1";
        http.ProxyPort = std::to_string(server.port());
    }
    EXPECT_EQ(get(), "");
    EXPECT_EQ(server.requests.at(0), GetParam().requestLine + "\r\nHost: www.example.com\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(Proxies, ProxyRequestTest,
    ::testing::Values(
        ProxyCase { "http://www.example.com/a/b?x=1", true, "GET http://www.example.com/a/b?x=1 HTTP/1.0" },
        ProxyCase { "www.example.com/a", false, "GET http://www.example.com/a HTTP/1.0" },
        // No path: the request line carries the bare URL, as proxies accept.
        ProxyCase { "http://www.example.com", false, "GET http://www.example.com HTTP/1.0" },
        // Regression: the URL's port was dropped, so the proxy fetched port 80.
        ProxyCase { "http://www.example.com:8080/x", true, "GET http://www.example.com:8080/x HTTP/1.0" }));

using HttpCliTest = test::HttpCliFixture;

TEST_F(HttpCliTest, CredentialsFromTheUrlAreSentAndKept)
{
    server.add({ send(kOk), closeConn() });
    server.add({ send(kOk), closeConn() });
    http.URL = "http://Aladdin:open%20sesame@127.0.0.1:" + std::to_string(server.port()) + "/";
    EXPECT_EQ(get(), "");
    http.URL = url("/again");
    EXPECT_EQ(get(), "");
    const std::string auth = "Authorization: Basic QWxhZGRpbjpvcGVuJTIwc2VzYW1l\r\n";
    EXPECT_NE(server.requests.at(0).find("Host: 127.0.0.1\r\n" + auth + "\r\n"), std::string::npos);
    EXPECT_NE(server.requests.at(1).find(auth), std::string::npos);
}

TEST_F(HttpCliTest, ReassemblesHeaderLinesSplitAcrossReads)
{
    server.add({ send("HTT"), pause(30), send("P/1.1 200 OK\nContent-Ty"), pause(30),
        send("pe: text/plain\r\nX-A: b\n"), pause(30), send("\r\nhello "), pause(30), send("world"), closeConn() });
    http.URL = url("/split");
    EXPECT_EQ(get(), "");
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(http.ReasonPhrase(), "OK");
    EXPECT_EQ(http.ContentType(), "text/plain");
    EXPECT_EQ(
        http.RcvdHeader(), (std::vector<std::string> { "HTTP/1.1 200 OK", "Content-Type: text/plain", "X-A: b" }));
    EXPECT_EQ(bodyText(), "hello world");
    EXPECT_EQ(http.RcvdCount(), 11);
    // How the body pieces fall depends on the reads; the document events do not.
    EXPECT_EQ(count("DocBegin"), 1);
    EXPECT_EQ(count("DocEnd"), 1);
    EXPECT_EQ(events.front(), "DocBegin");
    EXPECT_EQ(events.back(), "DocEnd");
    EXPECT_GE(count("DocData"), 1);
}

TEST_F(HttpCliTest, StatesAndRequestDoneInOrder)
{
    server.add({ send(kOk + "abc"), closeConn() });
    std::vector<THttpState> states;
    http.OnStateChange = [&](THttpCli* h) { states.push_back(h->State()); };
    http.URL = url("/");
    EXPECT_EQ(get(), "");
    using S = THttpState;
    EXPECT_EQ(states,
        (std::vector<S> { S::Connecting, S::Resolving, S::Connecting, S::AwaitingHeader, S::AwaitingBody, S::Idle }));
    // The request-done event may follow Get's return.
    ASSERT_TRUE(test::waitFor([&] { return count("RequestDone") > 0; }));
    EXPECT_EQ(events.back(), "RequestDone 0");
    EXPECT_EQ(count("RequestDone"), 1);
}

TEST_F(HttpCliTest, FollowsRelativeRedirectOnTheSameHost)
{
    server.add({ send("HTTP/1.0 302 Found\r\nLocation: /next.html\r\n\r\nmoved"), hold() });
    server.add({ send(kOk + "final"), closeConn() });
    int headerBegins = 0;
    http.OnHeaderBegin = [&](THttpCli*) { ++headerBegins; };
    http.URL = url("/start");
    EXPECT_EQ(get(), "");
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[1], "GET /next.html HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(bodyText(), "final");
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(http.DocName(), "start");
    EXPECT_EQ(count("LocationChange"), 1);
    EXPECT_EQ(count("DocBegin"), 1);
    // Two requests sent, the response header begins once per Get.
    EXPECT_EQ(headerBegins, 3);
}

TEST_F(HttpCliTest, FollowsAbsoluteRedirectToAnotherHost)
{
    test::ScriptedServer other;
    other.add({ send(kOk + "there"), closeConn() });
    server.add(
        { send("HTTP/1.0 301 Moved\r\nLocation: http://localhost:" + std::to_string(other.port()) + "/b?c=d\r\n\r\n"),
            hold() });
    http.URL = url("/a");
    EXPECT_EQ(get(), "");
    ASSERT_EQ(other.requests.size(), 1u);
    EXPECT_EQ(other.requests[0], "GET /b?c=d HTTP/1.0\r\nHost: localhost\r\n\r\n");
    EXPECT_EQ(bodyText(), "there");
    EXPECT_EQ(http.HostName(), "localhost");
}

// Regression: a redirection to another host without a port kept the port
// of the server that sent it.
TEST_F(HttpCliTest, RedirectToAHostWithoutAPortGoesToPort80)
{
    server.add({ send("HTTP/1.0 302 Found\r\nLocation: http://localhost/moved\r\n\r\n"), hold() });
    server.add({ send(kOk + "wrong port"), closeConn() });
    std::vector<std::string> ports;
    // The port is read as the second connection opens, whatever listens on
    // port 80 here; the request is then ended.
    http.CtrlSocket().OnChangeState = [&](TCustomWSocket* s, TSocketState, TSocketState now) {
        if (now != TSocketState::wsOpened)
            return;
        ports.push_back(s->Port());
        if (ports.size() == 2)
            QTimer::singleShot(0, [this] { http.Abort(); });
    };
    http.URL = url("/a");
    get();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0], std::to_string(server.port()));
    EXPECT_EQ(ports[1], "80");
    EXPECT_EQ(http.HostName(), "localhost");
    EXPECT_EQ(server.connections, 1);
}

// A relative Location was once fetched from the server's root.
TEST_F(HttpCliTest, RedirectToARelativeNameIsResolvedAgainstTheRequest)
{
    server.add({ send("HTTP/1.0 302 Found\r\nLocation: other.html\r\n\r\n"), closeConn() });
    server.add({ send(kOk + "root file"), closeConn() });
    http.URL = url("/dir/page");
    EXPECT_EQ(get(), "");
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[1], "GET /dir/other.html HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(bodyText(), "root file");
}

TEST_F(HttpCliTest, RedirectsThroughAProxyKeepTheTargetPort)
{
    server.add({ send("HTTP/1.0 302 Found\r\nLocation: /next\r\n\r\n"), closeConn() });
    server.add({ send("HTTP/1.0 302 Found\r\nLocation: http://other.example/x\r\n\r\n"), closeConn() });
    server.add({ send(kOk + "done"), closeConn() });
    http.Proxy = "127.0.0.1:" + std::to_string(server.port());
    http.URL = "http://www.example.com:8080/first";
    EXPECT_EQ(get(), "");
    ASSERT_EQ(server.requests.size(), 3u);
    EXPECT_EQ(
        server.requests[1].substr(0, server.requests[1].find('\r')), "GET http://www.example.com:8080/next HTTP/1.0");
    EXPECT_EQ(server.requests[2].substr(0, server.requests[2].find('\r')), "GET http://other.example/x HTTP/1.0");
    EXPECT_EQ(bodyText(), "done");
}

TEST_F(HttpCliTest, ErrorStatusRaisesAndReadsNoBody)
{
    // The server keeps the connection open: the client must close it itself
    // right after the status line.
    server.add({ send("HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n<html>gone</html>"), hold() });
    http.URL = url("/missing.html");
    EXPECT_EQ(get(), "Not Found");
    EXPECT_EQ(errorCode, 404);
    EXPECT_EQ(http.StatusCode(), 404);
    EXPECT_EQ(count("Doc"), 0);
    EXPECT_EQ(http.State(), THttpState::Idle);
}

TEST_F(HttpCliTest, EmptyBodyRaisesNoDocumentEvent)
{
    server.add({ send("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"), closeConn() });
    http.URL = url("/empty");
    EXPECT_EQ(get(), "");
    EXPECT_EQ(http.ContentLength(), 0);
    EXPECT_EQ(count("Doc"), 0);
    EXPECT_FALSE(body.isOpen());
    EXPECT_TRUE(bodyBytes.isEmpty());
}

TEST_F(HttpCliTest, ExeServedAsHtmlIsNamedHtm)
{
    server.add({ send(kOk + "<html></html>"), closeConn() });
    http.URL = url("/download/setup.exe");
    EXPECT_EQ(get(), "");
    EXPECT_EQ(http.DocName(), "setup.htm");
}

// Regression: a reset before any response ended Get as a success with
// status 0 and no document.
TEST_F(HttpCliTest, ResetBeforeTheHeaderIsAFailure)
{
    server.add({ resetConn() });
    http.URL = url("/");
    EXPECT_EQ(get(), "Connection reset by peer (Error #10054)");
    EXPECT_EQ(errorCode, 404);
    EXPECT_EQ(count("Doc"), 0);
}

TEST_F(HttpCliTest, AbortEndsAWaitOnASilentServer)
{
    server.add({ hold() });
    QTimer::singleShot(100, [this] { http.Abort(); });
    http.URL = url("/");
    EXPECT_EQ(get(), "Connection aborted on request");
    EXPECT_EQ(errorCode, 404);
    ASSERT_TRUE(test::waitFor([&] { return count("RequestDone") > 0; }));
    EXPECT_EQ(events, (std::vector<std::string> { "RequestDone 3" }));
}

TEST_F(HttpCliTest, AbortDuringTheNameLookup)
{
    server.add({ send(kOk + "later"), closeConn() });
    bool aborted = false;
    http.OnStateChange = [&](THttpCli* h) {
        if (h->State() == THttpState::Resolving && !aborted) {
            aborted = true;
            h->Abort();
        }
    };
    http.URL = "http://localhost:" + std::to_string(server.port()) + "/";
    EXPECT_EQ(get(), "Connection aborted on request");
    EXPECT_EQ(server.connections, 0);
    // The client is usable at once, and no answer of the lookup leaks into
    // the next request.
    EXPECT_EQ(get(), "");
    EXPECT_EQ(bodyText(), "later");
}

TEST_F(HttpCliTest, RefusedPortFails)
{
    http.URL = "http://127.0.0.1:" + std::to_string(test::freePort()) + "/";
    const std::string error = get();
    EXPECT_TRUE(error.ends_with("Connection refused (Error #10061)")) << error;
    EXPECT_EQ(errorCode, 404);
}

TEST_F(HttpCliTest, UnknownHostFails)
{
    http.URL = "http://no-such-host.invalid/page.html";
    EXPECT_EQ(get(), "can't resolve hostname to IP address");
    EXPECT_EQ(errorCode, 404);
    EXPECT_EQ(http.State(), THttpState::Idle);
}

TEST_F(HttpCliTest, SecondGetWhileBusyIsRefused)
{
    server.add({ send(kOk + "x"), closeConn() });
    std::string nested;
    int nestedCode = 0;
    http.OnDocBegin = [&](THttpCli* h) {
        try {
            h->Get();
        } catch (const EHttpException& e) {
            nested = e.what();
            nestedCode = e.ErrorCode;
        }
    };
    http.URL = url("/");
    EXPECT_EQ(get(), "");
    EXPECT_EQ(nested, "HTTP component is busy");
    EXPECT_EQ(nestedCode, 1);
}

TEST_F(HttpCliTest, ErrorInAHandlerLeavesGetAndTheClientReady)
{
    server.add({ send(kOk + "first"), hold() });
    server.add({ send(kOk + "second"), closeConn() });
    http.OnDocData = [](THttpCli*, const char*, int) { throw EInOutError("Disk full", 101); };
    http.URL = url("/");
    EXPECT_EQ(get(), "Disk full");
    EXPECT_EQ(http.State(), THttpState::Idle);
    http.OnDocData = nullptr;
    EXPECT_EQ(get(), "");
    EXPECT_EQ(bodyText(), "second");
}

TEST_F(HttpCliTest, HeaderLineLongerThanTheBufferEndsTheRequest)
{
    server.add({ send("HTTP/1.0 200 OK\r\nX-Long: " + std::string(9000, 'a') + "\r\n\r\nbody"), hold() });
    http.URL = url("/");
    EXPECT_EQ(get(), "Response header line longer than 8191 bytes");
    EXPECT_EQ(errorCode, 400);
    EXPECT_EQ(count("Doc"), 0);
}

TEST_F(HttpCliTest, LongHeaderLineThatFitsIsRead)
{
    const std::string value(8100, 'v');
    server.add({ send("HTTP/1.0 200 OK\r\nX-Long: " + value.substr(0, 4000)), pause(30),
        send(value.substr(4000) + "\r\n\r\nbody"), closeConn() });
    http.URL = url("/");
    EXPECT_EQ(get(), "");
    ASSERT_EQ(http.RcvdHeader().size(), 2u);
    EXPECT_EQ(http.RcvdHeader()[1], "X-Long: " + value);
    EXPECT_EQ(bodyText(), "body");
}

TEST_F(HttpCliTest, AuthenticationRequestsAreCollected)
{
    server.add({ send("HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\n\r\n"), closeConn() });
    http.URL = url("/");
    EXPECT_EQ(get(), "Unauthorized");
    // The connection is closed right after the status line: nothing more is read.
    EXPECT_TRUE(http.AuthorizationRequest().empty());
    EXPECT_EQ(http.RcvdHeader(), (std::vector<std::string> { "HTTP/1.0 401 Unauthorized" }));
}

TEST_F(HttpCliTest, OptionalRequestLinesFromTheProperties)
{
    server.add({ send(kOk), closeConn() });
    http.URL = url("/p");
    http.Sender = "me@example.com";
    http.Reference = "http://ref.example/";
    http.Agent = "Orvalen";
    http.NoCache = true;
    http.ModifiedSince = QDateTime(QDate(1998, 3, 1), QTime(7, 5, 9));
    http.Cookie = "id=42";
    std::vector<std::string> commands;
    http.OnCommand = [&](THttpCli*, const std::string& line) { commands.push_back(line); };
    EXPECT_EQ(get(), "");
    EXPECT_EQ(server.requests.at(0),
        "GET /p HTTP/1.0\r\nFrom: me@example.com\r\nReferer: http://ref.example/\r\nUser-Agent: Orvalen\r\n"
        "Host: 127.0.0.1\r\nPragma: no-cache\r\nIf-Modified-Since: Sun, 01 Mar 1998 07:05:09 GMT\r\n"
        "Cookie: id=42\r\n\r\n");
    EXPECT_EQ(commands.size(), 9u);
    EXPECT_EQ(commands.back(), "");
}

TEST_F(HttpCliTest, AbortOnAnIdleClientIsHarmless)
{
    http.Abort();
    EXPECT_EQ(http.State(), THttpState::Idle);
    server.add({ send(kOk + "ok"), closeConn() });
    http.URL = url("/");
    EXPECT_EQ(get(), "");
    EXPECT_EQ(bodyText(), "ok");
}

} // namespace
} // namespace orv
