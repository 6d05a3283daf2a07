// The equation format's reserved words, relations, numbers and messages.
#include "format/equation_format.h"

#include <algorithm>

namespace pv {

namespace {

// Gives "CONSTRAINT" for a constraint row and "OBJECTIVE" for any other kind, as the first word of
// the name messages.
ShortText KindWord(RowKind kind) {
    return kind == RowKind::Constraint ? "CONSTRAINT" : "OBJECTIVE";
}

// Builds each capacity message from its limit, e.g. MaxConstraints gives "OUT OF MEMORY: OVER 80
// CONSTRAINTS".
ShortText OutOfMemory(int limit, std::string_view what) {
    return "OUT OF MEMORY: OVER " + IntText(limit) + " " + ShortText(what);
}

}  // namespace

// True when any stem appears anywhere in the text, even inside a longer word: "XSLACK1" holds
// "SLACK". Empty text holds none.
bool HoldsReservedStem(std::string_view text) {
    return std::any_of(ReservedStems.begin(), ReservedStems.end(), [text](std::string_view stem) {
        return text.find(stem) != std::string_view::npos;
    });
}

// Marks are tried in RelationMarks order and the first one found wins, so in "A:X>2=Y" the
// position of '=' is returned even though '>' comes first.
std::size_t RelationPosition(std::string_view row) {
    for (const char relation : RelationMarks) {
        const std::size_t at = row.find(relation);
        if (at != std::string_view::npos) return at;
    }
    return std::string_view::npos;
}

// Any character other than '<' or '=' gives 'G', so a caller passes only a relation found in the
// row.
char RelationCode(char relation) {
    return relation == '<' ? 'L' : relation == '=' ? 'E' : 'G';
}

// The limit comes from MaxLineLength, so the text follows it: "A ROW MUST NOT EXCEED 132
// CHARACTERS, ...".
ShortText LineTooLongMessage() {
    return "A ROW MUST NOT EXCEED " + IntText(MaxLineLength) +
           " CHARACTERS, APPLY CONTINUATION MARKS &";
}

ShortText CombinedRowMessage() {
    return "THE COMBINED ROW EXCEEDS " + IntText(MaxRowLength) + " CHARACTERS";
}

ShortText IllegalCharacterMessage(char c) {
    return "ILLEGAL CHARACTER " + ShortText(1, c);
}

ShortText NameMissingMessage(RowKind kind) {
    return KindWord(kind) + " NAME MISSING";
}

ShortText NameTooLongMessage(RowKind kind) {
    return KindWord(kind) + " NAME EXCEEDS " + IntText(NameLength) + " CHARACTERS";
}

// Mixed case, like ReservedStemsMessage, unlike the capitals of the other messages.
ShortText ReservedWordMessage(std::string_view word) {
    return "String " + ShortText(word) + " is reserved";
}

ShortText IllegalValueMessage(std::string_view text) {
    return ShortText(IllegalValueWords) + " " + ShortText(text);
}

// The limit on one row is the same MaxVariables as for the whole problem; only the words differ
// from TooManyVariablesMessage.
ShortText TermsOnRowMessage() {
    return OutOfMemory(MaxVariables, "VARIABLES ON A ROW");
}

ShortText VariableTooLongMessage(std::string_view variable) {
    return ShortText(variable) + " EXCEEDS " + IntText(NameLength) + " CHARACTERS";
}

ShortText DuplicateMessage(std::string_view variable) {
    return "DUPLICATE " + ShortText(variable);
}

ShortText UsedPreviouslyMessage(std::string_view name) {
    return ShortText(name) + " USED PREVIOUSLY";
}

// Extends UsedPreviouslyMessage, e.g. "R1 USED PREVIOUSLY AS CONSTRAINT NAME".
ShortText UsedAsConstraintMessage(std::string_view name) {
    return UsedPreviouslyMessage(name) + " AS CONSTRAINT NAME";
}

ShortText UsedAsVariableMessage(std::string_view name) {
    return UsedPreviouslyMessage(name) + " AS VARIABLE NAME";
}

ShortText FirstOccurrenceMessage(std::string_view variable) {
    return "FIRST OCCURRENCE OF " + ShortText(variable);
}

ShortText TooManyVariablesMessage() {
    return OutOfMemory(MaxVariables, "VARIABLES IN THE PROBLEM");
}

ShortText TooManyConstraintsMessage() {
    return OutOfMemory(MaxConstraints, "CONSTRAINTS");
}

ShortText TooManyObjectivesMessage() {
    return OutOfMemory(MaxObjectives, "OBJECTIVES");
}

}  // namespace pv
