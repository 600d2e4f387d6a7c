#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_home.h"
#include "understand/devsmart/developer_file.h"
#include "understand/devsmart/extension_tools.h"
#include "understand/devsmart/secret_kind.h"

namespace quorvel {
namespace {

std::optional<SecretKind> sniff(const testing::TempHome& home, const std::string& name, const std::string& extension,
                                const std::string& content) {
  const auto path = home.write(name, content);
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return sniff_secret_kind(path, lower, extension, content.size());
}

TEST(SniffSecretKind, NamesFirstThenSmallFilesByContent) {
  testing::TempHome home;
  const std::string pem = "-----BEGIN RSA PRIVATE KEY-----\nMIIE...\n";
  const std::vector<std::tuple<std::string, std::string, std::string, std::optional<SecretKind>>> cases = {
      {".env", "", "A=1", SecretKind::EnvironmentFile},
      {".env.production", "production", "A=1", SecretKind::EnvironmentFile},
      {"prod.env", "env", "A=1", SecretKind::EnvironmentFile},
      {"release.jks", "jks", "", SecretKind::CredentialsOrKeystore},
      {"vault.kdbx", "kdbx", "", SecretKind::CredentialsOrKeystore},
      {"server.pem", "pem", pem, SecretKind::PrivateKey},
      {"notes.txt", "txt", "x\n" + pem, SecretKind::PrivateKey},
      {"key.ppk", "ppk", "PuTTY-User-Key-File-3: ssh-rsa\n", SecretKind::PuttyPrivateKey},
      {"site.crt", "crt", "-----BEGIN CERTIFICATE-----\n", SecretKind::Certificate},
      {"id.pub", "pub", "anything", SecretKind::SshPublicKey},
      {"key.txt", "txt", "\n  ssh-ed25519 AAAAC3 me@host", SecretKind::SshPublicKey},
      {"gcp.json", "json", R"({"type": "service_account", "private_key": "x"})", SecretKind::CredentialsOrKeystore},
      {"config.txt", "txt", R"("private_key")", std::nullopt},  // only JSON files hold credentials this way
      {"known_hosts", "", "github.com ssh-ed25519 AAAA", SecretKind::CredentialsOrKeystore},
      {"credentials.json", "json", "{}", SecretKind::CredentialsOrKeystore},
      {"readme.md", "md", "hello", std::nullopt},
  };
  for (const auto& [name, extension, content, want] : cases) {
    EXPECT_EQ(sniff(home, name, extension, content), want) << name;
  }
}

// Credentials as programs write them into configuration, wherever in the file's first 64 KiB
// they stand, and the look-alikes that hold none.
TEST(SniffSecretKind, CredentialsWrittenIntoConfigurationAndNotes) {
  testing::TempHome home;
  const std::string authority = "    certificate-authority-data: " + std::string(3000, 'Q') + "\n";
  const std::vector<std::tuple<std::string, std::string, std::string, bool>> cases = {
      {"kube-staging", "", "clusters:\n- cluster:\n" + authority + "users:\n- name: ci\n  user:\n    token: eyJhbGciOi.x\n",
       true},
      {"cluster.yaml", "yaml", authority + "users:\n- user:\n    client-key-data: LS0tLS1CRUdJTg==\n", true},
      {"registry.json", "json", "{\n \"auths\": {\n  \"r.example\": {\n   \"auth\": \"dXNlcjpwYXNz\"\n  }\n }\n}\n", true},
      {"npm work.txt", "txt", "registry=https://npm.example/\n//npm.example/:_authToken=npm_Qx81\n", true},
      {"pypi.cfg", "cfg", "[pypi]\nusername = __token__\npassword = pypi-AgEIcHlw\n", true},
      {"drive.conf", "conf", "[drive]\ntype = drive\ntoken = {\"access_token\":\"ya29.a0\"}\n", true},
      {"compose notes.yml", "yml", "environment:\n  - POSTGRES_PASSWORD=Kx9-42-long\n", true},
      {"saved.txt", "txt", "see https://ann:ghp_Zq81t0k3n@git.example.org/x.git\n", true},
      {"ftp logins.txt", "txt", "machine ftp.example.org\n  login ann\n  password Tr0ub4dor&3\n", true},
      {"one line.txt", "txt", "machine api.example.org login ann password s3cret-pw\n", true},
      {"wifi.txt", "txt", "Network: Home\nPassword: correct-horse\n", true},
      {"stripe.txt", "txt", "Stripe, live\nAPI key: sk_live_51HxYzAb\n", true},
      {"slack bot.txt", "txt", "Bot User OAuth Token\n  xoxb-1234-5678-AbCdEfGh\n", true},
      {"wg0.conf", "conf", "[Interface]\nAddress = 10.0.0.2/32\nPrivateKey=yAnz5TF+lXXJte14tji3zlMNq+hd2=\n", true},
      {"authenticator.txt", "txt", "otpauth-migration://offline?data=CjEKCkhlbGxvId6tvu8SGEV4\n", true},
      {"skincare.txt", "txt", "Shelf: sk-ii essence, npm_ tips, ghp_ short\n", false},
      {"later.ini", "ini", std::string(20000, '#') + "\n[client]\npasswd=Sup3rS3cret\n", true},
      {"template.yaml", "yaml", "password: ${DB_PASSWORD}\ntoken: <your token>\napi_key: \"{{ key }}\"\n", false},
      {"empty.ini", "ini", "password =\ntoken: null\nsecret: no\n", false},
      {"story.txt", "txt", "The machine room password is on the door.\nA token: a small coin.\n", false},
      {"links.txt", "txt", "https://example.org:8443/a@b and ssh://git@host/x\n", false},
      {"limits.toml", "toml", "max_tokens = 4096\npassword_rule = \"8 or more\"\n", false},
      {"aegis.json", "json", R"({"db":{"entries":[{"type":"totp","name":"ann","info":{"secret":"JBSWY3DPEHPK3PXP"}}]}})",
       true},
      {"2fa seeds.txt", "txt", "GitHub: otpauth://totp/GitHub:ann?secret=JBSWY3DPEHPK3PXP&issuer=GitHub\n", true},
      {"settings.json", "json", R"({"auth":"basic","token":"required","secret":null})", false},
      {"en.json", "json", "{\n \"password\": \"Password\",\n \"reset_password\": \"Reset password\"\n}\n", false},
      {"login.py", "py", "password = request.form[\"password\"]\n", false},  // code names, not values
      {"db logins.txt", "txt", "# pgpass\n*:*:*:postgres:hunter2hunter2\n", true},
      {"replica.log", "log", "db2.internal:5432:app:repl:Xq7-pw-long\n", true},
      {"times.txt", "txt", "10:30:00:12:55\nroom:14:floor:ann:confirmed\nfe80::1:2:3\n", false},
      {"call api.md", "md", "Use `Authorization: Bearer 9f8e7d6c5b4a39281706f5e4` for now.\n", true},
      {"session.adoc", "adoc", "cookie = eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.sig\n", true},
      {"auth notes.md", "md", "Bearer tokens expire after an hour; see <token> in the docs.\n", false},
      {"cookies.txt", "txt", "# Netscape HTTP Cookie File\n#HttpOnly_.example.com\tTRUE\t/\tTRUE\t0\tsid\t8f14e45fce\n", true},
      {"tabs.tsv", "tsv", "name\tTRUE\t/\tTRUE\t0\tsid\t\n", false},  // a row shaped like a cookie without a value
  };
  for (const auto& [name, extension, content, secret] : cases) {
    EXPECT_EQ(sniff(home, name, extension, content),
              secret ? std::optional(SecretKind::CredentialsOrKeystore) : std::nullopt)
        << name;
  }
  // A private key after a long certificate: a PEM bundle, a VPN profile with its key inline.
  const std::string certificate = "-----BEGIN CERTIFICATE-----\n" + std::string(3000, 'C') + "\n-----END CERTIFICATE-----\n";
  const std::string key = "-----BEGIN PRIVATE KEY-----\nMIIEv\n-----END PRIVATE KEY-----\n";
  EXPECT_EQ(sniff(home, "bundle.pem", "pem", certificate + key), SecretKind::PrivateKey);
  EXPECT_EQ(sniff(home, "office.ovpn", "ovpn", "client\n<ca>\n" + certificate + "</ca>\n<key>\n" + key + "</key>\n"),
            SecretKind::PrivateKey);
  EXPECT_EQ(sniff(home, "chain.pem", "pem", certificate + certificate), SecretKind::Certificate);
  // GnuPG's own key files, extended and older forms; a slide deck shares the extension.
  EXPECT_EQ(sniff(home, "7A3F.key", "key", "Created: 20240101T000000\nKey: (protected-private-key (ecc (curve Ed25519)))\n"),
            SecretKind::PrivateKey);
  EXPECT_EQ(sniff(home, "AB12.key", "key", "(11:private-key(3:ecc))\n"), SecretKind::PrivateKey);
}

TEST(SniffSecretKind, ReadsOnlySmallFilesAndTheirFirst600Bytes) {
  testing::TempHome home;
  const std::string big_pem = "-----BEGIN PRIVATE KEY-----\n" + std::string(300 * 1024, 'A');
  EXPECT_EQ(sniff(home, "big.pem", "pem", big_pem), std::nullopt);
  EXPECT_EQ(sniff(home, "late.json", "json", std::string(600, ' ') + R"("private_key")"), std::nullopt);
  EXPECT_EQ(sniff(home, "early.json", "json", std::string(586, ' ') + R"("private_key")"),
            SecretKind::CredentialsOrKeystore);
  // Named like a credentials store: recognised without reading, however large or unreadable.
  EXPECT_EQ(sniff(home, "credentials", "", "[default]\n" + std::string(300 * 1024, 'k')),
            SecretKind::CredentialsOrKeystore);
  EXPECT_EQ(sniff_secret_kind(home.path("gone/authorized_keys"), "authorized_keys", "", 10),
            SecretKind::CredentialsOrKeystore);
  EXPECT_EQ(sniff_secret_kind(home.path("gone/.env.local"), ".env.local", "local", 0), SecretKind::EnvironmentFile);
  EXPECT_EQ(sniff_secret_kind(home.path("gone/x.pem"), "x.pem", "pem", 10), std::nullopt);
}

struct DetectCase {
  std::string stem;
  std::string extension;
  std::optional<SecretKind> secret;
  std::string reason;  // empty: no match
  DocCategory category = DocCategory::ByKind;
  int confidence = 0;
  std::optional<std::string> detail;
};

TEST(DetectDeveloperFile, FirstApplicableRule) {
  const std::vector<DetectCase> cases = {
      {"anything", "txt", SecretKind::PrivateKey, "Contains a private key", DocCategory::SshKey, 97, {}},
      {"x", "", SecretKind::CredentialsOrKeystore, "Credentials or signing keystore", DocCategory::Secret, 96, {}},
      {".env", "", SecretKind::EnvironmentFile, "Environment file with secrets", DocCategory::Secret, 96, {}},
      {"id.crt", "crt", SecretKind::Certificate, "Certificate (by its contents)", DocCategory::Certificate, 95, {}},
      {"id_ed25519", "", {}, "Named like an SSH key", DocCategory::SshKey, 96, {}},
      {"ID_RSA", "", {}, "Named like an SSH key", DocCategory::SshKey, 96, {}},
      {"office", "ovpn", {}, "Remote desktop / VPN connection file", DocCategory::ConnectionFile, 92, {}},
      {"session", "har", {}, "Browser network log (HAR)", DocCategory::Log, 88, "Network"},
      {"server", "log", {}, "Log file", DocCategory::Log, 80, {}},
      {"app-release", "apk", {}, "App build", DocCategory::AppBuild, 88, {}},
      {"prod", "sqlite3", {}, "Database dump", DocCategory::DatabaseDump, 88, {}},
      {"favicon", "ico", {}, "Icon file", DocCategory::Icon, 90, {}},
      {"analysis", "ipynb", {}, "Jupyter notebook", DocCategory::Notebook, 90, {}},
      {"api.postman_collection", "json", {}, "Postman collection", DocCategory::ApiCollection, 94, {}},
      {"My Postman export", "json", {}, "Postman collection", DocCategory::ApiCollection, 94, {}},
      {"openapi", "yaml", {}, "OpenAPI / Swagger spec", DocCategory::ApiSpec, 92, {}},
      {"petstore-swagger", "json", {}, "OpenAPI / Swagger spec", DocCategory::ApiSpec, 92, {}},
      {"docker-compose", "yml", {}, "Configuration file", DocCategory::ConfigFile, 80, {}},
      {"Dockerfile", "", {}, "Configuration file", DocCategory::ConfigFile, 80, {}},
      {"settings", "toml", {}, "Configuration file", DocCategory::ConfigFile, 80, {}},
      {"poster", "psd", {}, "Photoshop design file", DocCategory::DesignFile, 92, "Photoshop"},
      {"shutterstock_12345", "png", {}, "Stock image from Shutterstock", DocCategory::StockPhoto, 92, "Shutterstock"},
      {"beach-adobe-stock-9", "jpg", {}, "Stock image from Adobe Stock", DocCategory::StockPhoto, 92, "Adobe Stock"},
      {"dreamstime_l_42", "jpg", {}, "Stock image from Other", DocCategory::StockPhoto, 92, "Other"},
      {"Frame 12", "png", {}, "Exported from a design tool (Figma-style layer name)", DocCategory::DesignExport, 88, {}},
      {"phone-mockup", "png", {}, "Mockup", DocCategory::Mockup, 88, {}},
      {"AcmeLogo", "svg", {}, "Logo", DocCategory::Logo, 86, {}},
      {"app-icon", "svg", {}, "Icon", DocCategory::Icon, 84, {}},
      {"ic_launcher", "png", {}, "Icon", DocCategory::Icon, 84, {}},
      {"iconic", "png", {}, "", DocCategory::ByKind, 0, {}},
      {"main", "rs", {}, "Rust code", DocCategory::Code, 80, "Rust"},
      {"App", "tsx", {}, "TypeScript code", DocCategory::Code, 80, "TypeScript"},
      {"report", "pdf", {}, "", DocCategory::ByKind, 0, {}},
  };
  for (const DetectCase& c : cases) {
    const auto got = detect_developer_file(c.stem, c.extension, c.secret);
    if (c.reason.empty()) {
      EXPECT_FALSE(got) << c.stem << " gave " << got->reason;
      continue;
    }
    ASSERT_TRUE(got) << c.stem;
    EXPECT_EQ(got->reason, c.reason) << c.stem;
    EXPECT_EQ(got->category, c.category) << c.stem;
    EXPECT_EQ(got->confidence, c.confidence) << c.stem;
    EXPECT_EQ(got->detail, c.detail) << c.stem;
  }
}

TEST(ExtensionTools, DesignAppsAndLanguages) {
  EXPECT_EQ(design_app_for_extension("afpub"), "Affinity");
  EXPECT_EQ(design_app_for_extension("c4d"), "Cinema 4D");
  EXPECT_EQ(design_app_for_extension("png"), std::nullopt);
  EXPECT_EQ(language_for_extension("cs"), "C#");
  EXPECT_EQ(language_for_extension("hpp"), "C++");
  EXPECT_EQ(language_for_extension("md"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
