/*
 * Stores body data through keep, then closes the file, reports its path and deletes it in
 * deliverCompletion.
 */
#include "platform/net/internal/DownloadDelivery.h"

#include <utility>

namespace platform::net {

DownloadDelivery::DownloadDelivery(URLSession::DownloadCompletion completion)
    : completion_(std::move(completion)) {}

std::optional<Error> DownloadDelivery::keep(const Data& data) { return file_.append(data); }

void DownloadDelivery::deliverCompletion(URLSessionTask&, std::optional<HTTPURLResponse> response,
                                         std::optional<Error> error) {
  auto completion = std::move(completion_);
  // A failed close turns a successful load into an error, so the completion never gets the path of
  // a file that was not closed properly.
  if (!error) error = file_.close();
  if (completion) {
    if (error) {
      completion(std::nullopt, std::nullopt, std::move(error));
    } else {
      completion(file_.path(), std::move(response), std::nullopt);
    }
  }
  file_.remove();
}

}  // namespace platform::net
