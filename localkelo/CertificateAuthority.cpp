/*
 * Makes X.509 certificates with OpenSSL for TLS servers. Constructing the authority generates a
 * key and a certificate signed with that same key; each identity issued later gets a fresh key and
 * a certificate signed by the authority. Both kinds go through the same steps in order: a
 * certificate with its subject and public key, then the extensions, then the signature, then PEM
 * text. The authority's key stays inside Impl, and only its certificate is handed out.
 */
#include "localkelo/CertificateAuthority.h"

#include <openssl/pem.h>

#include "localkelo/OpenSsl.h"

namespace localkelo {
namespace {

constexpr const char* kAuthorityName = "Local Kelo Test Authority";
// Backdated a little so that a client whose clock lags still accepts the certificates.
constexpr long kBackdateSeconds = 60L * 60;
constexpr long kValiditySeconds = 365L * 24 * 60 * 60;
constexpr int kSerialBits = 64;

// EC P-256: generating it is quick, even under the sanitizers.
openssl::Key generateKey() {
  openssl::Key key(EVP_EC_gen("P-256"));
  if (!key) openssl::fail("generate key");
  return key;
}

openssl::Certificate newCertificate(const std::string& commonName, EVP_PKEY* subjectKey) {
  openssl::Certificate certificate(X509_new());
  if (!certificate || !X509_set_version(certificate.get(), X509_VERSION_3)) openssl::fail("new certificate");

  // Random serials keep every certificate of every run distinct to clients that cache them.
  openssl::BigNumber serial(BN_new());
  if (!serial || !BN_rand(serial.get(), kSerialBits, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) ||
      !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate.get()))) {
    openssl::fail("serial number");
  }
  // Both offsets are seconds from now, so a certificate covers the hour before it was made and 365
  // days after.
  if (!X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -kBackdateSeconds) ||
      !X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValiditySeconds)) {
    openssl::fail("validity");
  }
  X509_NAME* subject = X509_get_subject_name(certificate.get());
  // The length -1 lets OpenSSL measure the string. It takes at most 64 characters as a common
  // name, so a longer first DNS name fails here.
  if (!X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                  reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) ||
      !X509_set_pubkey(certificate.get(), subjectKey)) {
    openssl::fail("subject");
  }
  return certificate;
}

// The context gives OpenSSL both certificates: "hash" digests the subject's public key and "keyid"
// copies the issuer's key identifier, so those must be set beforehand.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  openssl::Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  if (!extension || !X509_add_ext(certificate, extension.get(), -1)) openssl::fail(OBJ_nid2sn(nid));
}

void addGeneralName(GENERAL_NAMES* names, int type, const std::string& value) {
  GENERAL_NAME* name = a2i_GENERAL_NAME(nullptr, nullptr, nullptr, type, value.c_str(), 0);
  if (!name) openssl::fail("subject alternative name " + value);
  // The list owns the name only once the push succeeds, so a failed push has to free it here.
  if (!sk_GENERAL_NAME_push(names, name)) {
    GENERAL_NAME_free(name);
    openssl::fail("subject alternative name");
  }
}

// Built name by name rather than from a configuration string, so no name can smuggle in another.
void addSubjectAlternativeNames(X509* certificate, const std::vector<std::string>& dnsNames,
                                const std::vector<std::string>& ipAddresses) {
  openssl::GeneralNames names(GENERAL_NAMES_new());
  if (!names) openssl::fail("subject alternative names");
  for (const auto& dnsName : dnsNames) addGeneralName(names.get(), GEN_DNS, dnsName);
  for (const auto& ipAddress : ipAddresses) addGeneralName(names.get(), GEN_IPADD, ipAddress);
  if (X509_add1_ext_i2d(certificate, NID_subject_alt_name, names.get(), 0, X509V3_ADD_DEFAULT) != 1) {
    openssl::fail("subject alternative names");
  }
}

// Has to come last: the signature covers the issuer name and the extensions, so a later change
// would invalidate it.
void sign(X509* certificate, X509* issuer, EVP_PKEY* issuerKey) {
  if (!X509_set_issuer_name(certificate, X509_get_subject_name(issuer)) ||
      !X509_sign(certificate, issuerKey, EVP_sha256())) {
    openssl::fail("sign certificate");
  }
}

template <typename Write>
std::string toPEM(Write write) {
  openssl::Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || !write(bio.get())) openssl::fail("write PEM");
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &data);
  // The buffer belongs to the BIO and has no terminating zero, so it is copied by length before
  // the BIO is freed.
  return std::string(data, static_cast<std::size_t>(length));
}

std::string certificateToPEM(X509* certificate) {
  return toPEM([certificate](BIO* bio) { return PEM_write_bio_X509(bio, certificate) == 1; });
}

std::string privateKeyToPEM(EVP_PKEY* key) {
  return toPEM([key](BIO* bio) {
    // With no cipher given, the key is written unencrypted and no passphrase is asked for.
    return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  });
}

}  // namespace

struct CertificateAuthority::Impl {
  // Declared before the certificate, whose initializer uses it: members are initialized in
  // declaration order.
  openssl::Key key = generateKey();
  openssl::Certificate certificate;
  std::string certificatePEM;

  Impl() : certificate(newCertificate(kAuthorityName, key.get())) {
    X509* self = certificate.get();
    addExtension(self, self, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(self, self, NID_key_usage, "critical,keyCertSign,cRLSign");
    // Server certificates copy this identifier as their authority key identifier; without it
    // "keyid:always" would fail.
    addExtension(self, self, NID_subject_key_identifier, "hash");
    sign(self, self, key.get());
    certificatePEM = certificateToPEM(self);
  }
};

CertificateAuthority::CertificateAuthority() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
CertificateAuthority::~CertificateAuthority() = default;

const std::string& CertificateAuthority::certificatePEM() const { return impl_->certificatePEM; }

TlsIdentity CertificateAuthority::issueServerIdentity(const std::vector<std::string>& dnsNames,
                                                      const std::vector<std::string>& ipAddresses) const {
  const openssl::Key serverKey = generateKey();
  const std::string commonName = dnsNames.empty() ? std::string("localhost") : dnsNames.front();
  const openssl::Certificate certificate = newCertificate(commonName, serverKey.get());
  X509* issuer = impl_->certificate.get();
  addExtension(certificate.get(), issuer, NID_basic_constraints, "critical,CA:FALSE");
  addExtension(certificate.get(), issuer, NID_key_usage, "critical,digitalSignature");
  addExtension(certificate.get(), issuer, NID_ext_key_usage, "serverAuth");
  addExtension(certificate.get(), issuer, NID_subject_key_identifier, "hash");
  addExtension(certificate.get(), issuer, NID_authority_key_identifier, "keyid:always");
  addSubjectAlternativeNames(certificate.get(), dnsNames, ipAddresses);
  sign(certificate.get(), issuer, impl_->key.get());
  // Carries the server's certificate alone, without the authority's, which clients get from
  // certificatePEM().
  return TlsIdentity{certificateToPEM(certificate.get()), privateKeyToPEM(serverKey.get())};
}

}  // namespace localkelo
