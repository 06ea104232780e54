/*
 * Turns a metadata dictionary into a list of field texts and back by walking one ordered table. A
 * text and its key are linked only by their position in the list, so both directions must use this
 * same table.
 */
#include "Application/MetadataFields.h"

const std::array<MetadataFields::Field, MetadataFields::kCount>& MetadataFields::fields()
{
    // The order here is the order of the texts. An entry removed without lowering kCount still
    // compiles and leaves null names at the end.
    static const std::array<Field, kCount> table{{
        {"authors", "metadataAuthors"},
        {"company", "metadataCompany"},
        {"city", "metadataCity"},
        {"state", "metadataState"},
        {"country", "metadataCountry"},
        {"contacts", "metadataContacts"},
        {"phone", "metadataPhone"},
        {"email", "metadataEmail"},
        {"url", "metadataURL"},
        {"title", "metadataTitle"},
        {"album", "metadataAlbum"},
        {"artist", "metadataArtist"},
        {"composer", "metadataComposer"},
        {"genre", "metadataGenre"},
        {"year", "metadataYear"},
        {"description", "metadataDescription"},
        {"comment", "metadataComments"},
        {"keywords", "metadataKeywords"},
        {"copyright", "metadataCopyright"},
        {"rights", "metadataRights"},
    }};
    return table;
}

QStringList MetadataFields::FieldTextsFrom(const Dict& metadata)
{
    QStringList texts;
    for (const Field& field : fields())
        texts.append(metadata.getString(field.key));
    return texts;
}

Dict MetadataFields::MetadataFromFieldTexts(const QStringList& texts)
{
    Dict metadata;
    // Three texts fill authors, company and city, and the other seventeen keys become empty; texts
    // past the twentieth are ignored.
    for (int index = 0; index < kCount; ++index)
        metadata.set(fields()[index].key, index < texts.size() ? texts[index] : QString());
    return metadata;
}
