// Included right after a finder table or a driver table (no include guard: it
// is included after every one): the table must leave none of the row macros
// defined.
#if defined(FINDER) || defined(LETTER_FINDER) || defined(FINDER_ALIAS) || defined(FIND_ONLY) || \
    defined(ITEM_AGGREGATE) || defined(ITEM_FINDER) || defined(SPAN_REWRITER) || defined(FINE_TAG) || \
    defined(LIBRARY_ROW)
#error "a table leaves a row macro defined after its end"
#endif
