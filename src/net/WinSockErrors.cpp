#include "net/WinSockErrors.h"

#include <cerrno>
#include <map>

namespace orv
{

std::string WSocketErrorDesc(int code)
{
    static const std::map<int, const char*> table = {
        { 0, "No Error" },
        { 10004, "Interrupted system call" },
        { 10009, "Bad file number" },
        { 10013, "Permission denied" },
        { 10014, "Bad address" },
        { 10022, "Invalid argument" },
        { 10024, "Too many open files" },
        { 10035, "Operation would block" },
        { 10036, "Operation now in progress" },
        { 10037, "Operation already in progress" },
        { 10038, "Socket operation on non-socket" },
        { 10039, "Destination address required" },
        { 10040, "Message too long" },
        { 10041, "Protocol wrong type for socket" },
        { 10042, "Protocol not available" },
        { 10043, "Protocol not supported" },
        { 10044, "Socket type not supported" },
        { 10045, "Operation not supported on socket" },
        { 10046, "Protocol family not supported" },
        { 10047, "Address family not supported by protocol family" },
        { 10048, "Address already in use" },
        { 10049, "Address not available" },
        { 10050, "Network is down" },
        { 10051, "Network is unreachable" },
        { 10052, "Network dropped connection on reset" },
        { 10053, "Connection aborted" },
        { 10054, "Connection reset by peer" },
        { 10055, "No buffer space available" },
        { 10056, "Socket is already connected" },
        { 10057, "Socket is not connected" },
        { 10058, "Can't send after socket shutdown" },
        { 10059, "Too many references: can't splice" },
        { 10060, "Connection timed out" },
        { 10061, "Connection refused" },
        { 10062, "Too many levels of symbolic links" },
        { 10063, "File name too long" },
        { 10064, "Host is down" },
        { 10065, "No route to host" },
        { 10066, "Directory not empty" },
        { 10067, "Too many processes" },
        { 10068, "Too many users" },
        { 10069, "Disc quota exceeded" },
        { 10070, "Stale NFS file handle" },
        { 10071, "Too many levels of remote in path" },
        { 10091, "Network sub-system is unusable" },
        { 10092, "WinSock DLL cannot support this application" },
        { 10093, "WinSock not initialized" },
        { 11001, "Host not found" },
        { 11002, "Non-authoritative host not found" },
        { 11003, "Non-recoverable error" },
        { 11004, "No Data" },
        { 12175, "Secure connection failed" },
    };
    const auto it = table.find(code);
    return it == table.end() ? "Not a WinSock error" : it->second;
}

int winSockErrorFromErrno(int err)
{
    switch (err) {
    case 0:
        return wsa::NoError;
    case EINTR:
        return wsa::EINTR_;
    case EBADF:
        return wsa::EBADF_;
    case EACCES:
    case EPERM:
        return wsa::EACCES_;
    case EFAULT:
        return wsa::EFAULT_;
    case EINVAL:
        return wsa::EINVAL_;
    case EMFILE:
    case ENFILE:
        return wsa::EMFILE_;
    case EWOULDBLOCK:
        return wsa::EWOULDBLOCK_;
    case EINPROGRESS:
        return wsa::EINPROGRESS_;
    case EALREADY:
        return wsa::EALREADY_;
    case ENOTSOCK:
        return wsa::ENOTSOCK_;
    case EDESTADDRREQ:
        return 10039;
    case EMSGSIZE:
        return wsa::EMSGSIZE_;
    case EPROTOTYPE:
        return 10041;
    case ENOPROTOOPT:
        return 10042;
    case EPROTONOSUPPORT:
        return 10043;
    case ESOCKTNOSUPPORT:
        return 10044;
    case EOPNOTSUPP:
        return 10045;
    case EPFNOSUPPORT:
        return 10046;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return wsa::EADDRINUSE_;
    case EADDRNOTAVAIL:
        return wsa::EADDRNOTAVAIL_;
    case ENETDOWN:
        return wsa::ENETDOWN_;
    case ENETUNREACH:
        return wsa::ENETUNREACH_;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return wsa::ECONNABORTED_;
    case ECONNRESET:
    case EPIPE:
        return wsa::ECONNRESET_;
    case ENOBUFS:
    case ENOMEM:
        return wsa::ENOBUFS_;
    case EISCONN:
        return wsa::EISCONN_;
    case ENOTCONN:
        return wsa::ENOTCONN_;
    case ESHUTDOWN:
        return wsa::ESHUTDOWN_;
    case ETIMEDOUT:
        return wsa::ETIMEDOUT_;
    case ECONNREFUSED:
        return wsa::ECONNREFUSED_;
    case ELOOP:
        return 10062;
    case ENAMETOOLONG:
        return 10063;
    case EHOSTDOWN:
        return wsa::EHOSTDOWN_;
    case EHOSTUNREACH:
        return wsa::EHOSTUNREACH_;
    default:
        return 20000 + err; // no counterpart: described as "Not a WinSock error"
    }
}

} // namespace orv
