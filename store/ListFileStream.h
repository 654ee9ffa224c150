#pragma once
// Saving a list open for editing without holding it whole: the records still in
// the old file are copied from it, the others written from memory, into the safe
// replacement of the file. Memory stays bounded by the largest record.
#include "store/ListFileReader.h"
#include "store/ListStore.h"

// Writes the list file at path as saveQuestions writes it for questions and info,
// byte for byte: the current header, info, the records and the index. A question
// with a Place has its record copied from the old file, one with a held record
// from memory (either re-encoded, as a whole rewrite would, when the record is not
// in the form the programs write). On success every question is what the new file
// holds (Place its record there, the texts as a reader gets them back) and no
// picture or record is held in memory any more; on failure the old file and
// Questions stay as they were.
void streamSaveQuestions(const QString &path, const ListInfo &info, QList<ListQuestion> &questions);

// Appends entry to the list file at path as addQuestion does, byte for byte, copying
// the old file in chunks. On success entry is what the file holds, as after
// streamSaveQuestions.
void streamAddQuestion(const QString &path, ListQuestion &entry);
