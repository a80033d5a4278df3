#pragma once

namespace platform::camera {

enum class MetadataObjectType { qr, ean13 };

// Something a capture session recognised in the picture.
class MetadataObject {
 public:
  virtual ~MetadataObject() = default;

  MetadataObjectType type() const { return type_; }

 protected:
  explicit MetadataObject(MetadataObjectType type) : type_(type) {}

 private:
  MetadataObjectType type_;
};

}  // namespace platform::camera
