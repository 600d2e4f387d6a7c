// FilePlan: where one file should live, under which name, how sure the planner is and why; or,
// without a destination, the one sentence saying why the file stays. Built by the planner (and,
// for folders handled as one item, from folder analysis); recorded by the organise run as a proposal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/plan/asking_reason.h"
#include "engine/store/proposal.h"

namespace quorvel {

struct FilePlan {
  std::optional<std::string> destination;  // none: the file stays; reasons holds why
  std::vector<std::string> reasons;        // most important first
  std::string category;                    // the word shown with the proposal
  std::string pref_key;
  std::optional<std::string> new_name;
  std::optional<std::string> duplicate_of;
  std::optional<std::string> company;  // display name of the matched company or person
  std::optional<std::string> qualifier;
  bool always = false;
  bool ask_first = false;  // sensitive categories, code projects: moved by itself only at 95+ or always
  std::vector<AskingReason> asking{};  // never moved by itself while any is given
  std::optional<int64_t> rule_id;     // the user's rule that chose the destination
  bool undecided = false;             // stays because nothing decided where it belongs, or too unsure
  ProposalKind kind = ProposalKind::organize;
  uint8_t confidence = 0;

  // A plan that leaves the file where it is, for the given reason.
  static FilePlan stays(std::string reason) {
    FilePlan plan;
    plan.reasons.push_back(std::move(reason));
    return plan;
  }
  // A plan that leaves the file where it is because no destination was sure enough.
  static FilePlan undecided_for(std::string reason) {
    FilePlan plan = stays(std::move(reason));
    plan.undecided = true;
    return plan;
  }
  bool planned() const { return destination.has_value(); }
  // The skip sentence of a plan without a destination.
  const std::string& skip_reason() const { return reasons.front(); }
};

}  // namespace quorvel
