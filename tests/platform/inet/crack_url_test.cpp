#include <gtest/gtest.h>

#include <string>

#include "platform/inet/wininet.h"

namespace {

// Components copied into buffers of the internet library's size limits.
struct Cracked {
  char scheme[16] = {};
  char host[INTERNET_MAX_HOST_NAME_LENGTH] = {};
  char user[INTERNET_MAX_USER_NAME_LENGTH] = {};
  char password[INTERNET_MAX_PASSWORD_LENGTH] = {};
  char path[INTERNET_MAX_PATH_LENGTH] = {};
  char extra[256] = {};
  URL_COMPONENTSA c{};

  explicit Cracked(bool with_extra = false) {
    c.dwStructSize = sizeof c;
    c.lpszScheme = scheme;
    c.dwSchemeLength = sizeof scheme;
    c.lpszHostName = host;
    c.dwHostNameLength = sizeof host;
    c.lpszUserName = user;
    c.dwUserNameLength = sizeof user;
    c.lpszPassword = password;
    c.dwPasswordLength = sizeof password;
    c.lpszUrlPath = path;
    c.dwUrlPathLength = sizeof path;
    if (with_extra) {
      c.lpszExtraInfo = extra;
      c.dwExtraInfoLength = sizeof extra;
    }
  }
  bool crack(const std::string& url) { return InternetCrackUrlA(url.c_str(), 0, 0, &c) != FALSE; }
};

TEST(CrackUrl, SplitsEveryComponentOfAFullAddress) {
  Cracked parts;
  ASSERT_TRUE(parts.crack("https://ann:s3cret@Example.org:8443/covers/a b.jpg?x=1#top"));
  EXPECT_STREQ(parts.scheme, "https");
  EXPECT_EQ(parts.c.nScheme, INTERNET_SCHEME_HTTPS);
  EXPECT_STREQ(parts.host, "Example.org");
  EXPECT_EQ(parts.c.nPort, 8443);
  EXPECT_STREQ(parts.user, "ann");
  EXPECT_STREQ(parts.password, "s3cret");
  // Without an extra-info buffer the path keeps query and fragment; nothing is escaped.
  EXPECT_STREQ(parts.path, "/covers/a b.jpg?x=1#top");
  EXPECT_EQ(parts.c.dwUrlPathLength, std::string("/covers/a b.jpg?x=1#top").size());
}

TEST(CrackUrl, PortsDefaultBySchemeAndMissingPartsAreEmpty) {
  Cracked plain;
  ASSERT_TRUE(plain.crack("http://127.0.0.1"));
  EXPECT_EQ(plain.c.nPort, INTERNET_DEFAULT_HTTP_PORT);
  EXPECT_EQ(plain.c.nScheme, INTERNET_SCHEME_HTTP);
  EXPECT_STREQ(plain.path, "");
  EXPECT_STREQ(plain.user, "");
  Cracked secure;
  ASSERT_TRUE(secure.crack("HTTPS://host/x"));
  EXPECT_EQ(secure.c.nPort, INTERNET_DEFAULT_HTTPS_PORT);
  Cracked ipv6;
  ASSERT_TRUE(ipv6.crack("http://[::1]:8080/p"));
  EXPECT_STREQ(ipv6.host, "::1");
  EXPECT_EQ(ipv6.c.nPort, 8080);
}

TEST(CrackUrl, ExtraInfoSplitsOffWhenAskedFor) {
  Cracked parts(true);
  ASSERT_TRUE(parts.crack("http://h/a/b?q=1#frag"));
  EXPECT_STREQ(parts.path, "/a/b");
  EXPECT_STREQ(parts.extra, "?q=1#frag");
}

TEST(CrackUrl, WithoutBuffersComponentsPointIntoTheAddress) {
  const std::string url = "http://user@host:81/path";
  URL_COMPONENTSA c{};
  c.dwStructSize = sizeof c;
  c.dwHostNameLength = 1;
  c.dwUrlPathLength = 1;
  ASSERT_TRUE(InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &c));
  EXPECT_EQ(std::string(c.lpszHostName, c.dwHostNameLength), "host");
  EXPECT_EQ(c.lpszHostName, url.c_str() + 12);
  EXPECT_EQ(std::string(c.lpszUrlPath, c.dwUrlPathLength), "/path");
  EXPECT_EQ(c.lpszUserName, nullptr);  // length 0: not asked for
}

TEST(CrackUrl, ComponentsLongerThanTheirBufferFail) {
  // 255 bytes of host fit the 256-byte buffer with its NUL; 256 do not.
  Cracked fits;
  EXPECT_TRUE(fits.crack("http://" + std::string(255, 'h') + "/"));
  Cracked too_long;
  EXPECT_FALSE(too_long.crack("http://" + std::string(256, 'h') + "/"));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(too_long.c.dwHostNameLength, 257u);
  Cracked long_path;
  EXPECT_FALSE(long_path.crack("http://h/" + std::string(2047, 'p')));
  Cracked long_user;
  EXPECT_FALSE(long_user.crack("http://" + std::string(128, 'u') + "@h/"));
}

TEST(CrackUrl, RejectsWhatIsNotAnHttpAddress) {
  const struct {
    const char* url;
    DWORD error;
  } cases[] = {
      {"ftp://host/file", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"no scheme at all", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {"http:/one-slash", ERROR_INTERNET_INVALID_URL},
      {"http:///path-without-host", ERROR_INTERNET_INVALID_URL},
      {"http://host:99999/", ERROR_INTERNET_INVALID_URL},
      {"http://host:8o/", ERROR_INTERNET_INVALID_URL},
      {"http://[::1/", ERROR_INTERNET_INVALID_URL},
  };
  for (const auto& c : cases) {
    Cracked parts;
    EXPECT_FALSE(parts.crack(c.url)) << c.url;
    EXPECT_EQ(GetLastError(), c.error) << c.url;
  }
  Cracked flagged;
  EXPECT_FALSE(InternetCrackUrlA("http://h/", 0, 0x80000000, &flagged.c));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
