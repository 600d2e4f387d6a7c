// OrganisedHome: a temporary home whose Downloads held `count` everyday documents (bills, renewals,
// ID cards, warranties, receipts, statements, letters, photos' notes) that a real organise run has
// filed into their folders, about half of them with a date to remember, and its database. The
// speed checks of the views a user waits on (bills, Find, the demo) start from it.
#pragma once

#include <cstddef>
#include <filesystem>

#include "app/settings/settings.h"
#include "platform/result.h"
#include "support/test_database.h"

namespace quorvel::testing {

class OrganisedHome {
 public:
  // Writes the documents (text PDFs and plain texts, settled an hour ago) and organises them with
  // the automatic mode; dates are spread around today.
  explicit OrganisedHome(size_t count);

  const TestDatabase& fixture() const { return fixture_; }
  TestDatabase& fixture() { return fixture_; }
  const Settings& settings() const { return settings_; }
  // The organise run's failure, if it had one.
  const Status& organised() const { return organised_; }
  // How many files the run moved out of Downloads.
  size_t moved() const { return moved_; }

 private:
  TestDatabase fixture_;
  Settings settings_;
  Status organised_;
  size_t moved_ = 0;
};

}  // namespace quorvel::testing
