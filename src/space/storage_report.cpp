/*
 * Writes a scan report as JSON, passing both finding lists through the same helper so their
 * elements have the same shape.
 */
#include "space/storage_report.h"

#include <nlohmann/json.hpp>

namespace quorvel {
namespace {

nlohmann::ordered_json findings_json(const std::vector<StorageFinding>& findings) {
  // Starting from an explicit array makes an empty list come out as [], where a
  // default-constructed value would be null.
  auto list = nlohmann::ordered_json::array();
  for (const auto& finding : findings) list.push_back(finding_json(finding));
  return list;
}

}  // namespace

nlohmann::ordered_json storage_report_json(const StorageReport& report) {
  return {{"home", report.home},
          {"homeBytes", report.home_bytes},
          {"files", report.files},
          {"findings", findings_json(report.findings)},
          {"bigFiles", findings_json(report.big_files)},
          {"notMeasured", report.not_measured},
          {"finishedAt", report.finished_at},
          {"seconds", report.seconds},
          {"cancelled", report.cancelled}};
}

}  // namespace quorvel
