/*
 * Holds the fixed texts that model choice, chat requests and the status label are built from.
 */
#include "ai/model_texts.h"

namespace quorvel {

// Earlier entries win, so a specific prefix must precede a shorter one that also matches it:
// "llama3" would take "llama3.2:3b" too.
const std::array<std::string_view, 12> kPreferredModels = {
    "qwen2.5:7b",
    "llama3.1:8b",
    "gemma3:4b",
    "qwen2.5:3b",
    "llama3.2:3b",
    "phi4-mini",
    "qwen3",
    "gemma3",
    "llama3.2",
    "qwen2.5",
    "mistral",
    "llama3",
};

const std::string_view kModelSystemPrompt =
    "You help organize files on a personal computer. You only choose among the folders you are given, and answer none when no folder is clearly meant for the file or when it's unclear what the file is. A wrong folder is worse than none.";

const std::string_view kEngineLabelPrefix = "Ollama \u00b7 ";

}  // namespace quorvel
