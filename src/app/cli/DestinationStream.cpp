// The stream's buffer: bytes gather until a flush, then go to the destination in one write.
#include "DestinationStream.h"

DestinationStream::DestinationStream(ReportDestination& destination) : std::ostream(nullptr), buffer_(destination)
{
    rdbuf(&buffer_);
}

DestinationStream::Buffer::int_type DestinationStream::Buffer::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        pending_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
}

std::streamsize DestinationStream::Buffer::xsputn(const char* bytes, std::streamsize count)
{
    pending_.append(bytes, std::size_t(count));
    return count;
}

int DestinationStream::Buffer::sync()
{
    destination_.Write(pending_);
    pending_.clear();
    return destination_.Problem().empty() ? 0 : -1;
}
