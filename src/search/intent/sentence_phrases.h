// The phrase tables of the typed-sentence grammar, one table a source file, one phrase a line:
// each phrase is lower-case words separated by single blanks (apostrophes straight), matched
// against whole words of a sentence. Process-wide constants.
#pragma once

#include <span>
#include <string_view>

namespace quorvel {

using PhraseTable = std::span<const std::string_view>;

PhraseTable wish_phrases();        // open a request without naming anything: "i want", "please"
PhraseTable courtesy_phrases();    // close it: "please", "thank you", "for me"
PhraseTable asking_phrases();      // open a request put as a question: "could you"
PhraseTable negation_phrases();    // say not to do something: "don't", "never", "instead of"
PhraseTable question_words();      // open a question: "why", "is", "what's"
PhraseTable hedge_phrases();       // leave a sentence unsure, wherever they stand: "maybe", "i think"
PhraseTable undo_phrases();        // the whole of an undo request
PhraseTable pause_phrases();       // the whole of a pause request
PhraseTable resume_phrases();      // the whole of a resume request
PhraseTable find_verbs();          // open a search: "find", "show me"
PhraseTable placing_verbs();       // place files now: "put", "move"
PhraseTable keeping_verbs();       // keep files somewhere: "keep", "store"
PhraseTable sorting_verbs();       // organise files: "organize", "tidy up"
PhraseTable other_verbs();         // do to files what the grammar does not: "shove", "copy"
PhraseTable auxiliary_words();     // of a verb's own phrase: "should be filed"
PhraseTable limiting_words();      // limit what a rule takes: "only"
PhraseTable vague_words();         // stand for no word a file carries: "blah", "etc"
PhraseTable maker_verbs();         // make a folder of a party's own: "make", "set up"
PhraseTable maker_nouns();         // what is made: "folder", "client"
PhraseTable going_verbs();         // say where files go: "goes", "belong"
PhraseTable modal_words();         // before a verb of going: "should", "need to"
PhraseTable link_words();          // lead to a folder: "into", "under"
PhraseTable what_words();          // open what a rule takes: "anything", "all files"
PhraseTable relation_words();      // lead to a topic or party: "about", "related to"
PhraseTable name_place_phrases();  // where a keyword stands, naming no file: "in the name"
PhraseTable clause_words();        // open a second clause: "because", "then"
PhraseTable own_place_words();     // a file's own place, no folder: "the right folders"
PhraseTable organize_filler();     // words of an organise request that choose nothing: "my", "all"
PhraseTable folder_words();        // "folder", "directory" after a folder's name

}  // namespace quorvel
