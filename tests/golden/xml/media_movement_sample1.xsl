<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" doctype-system="about:legacy-compat"/>
<xsl:template match="/">
<html>
<head>
<title><xsl:value-of select="QZReportData/QZReportTitle"/></title>
<BASEFONT SIZE="2"/>
</head>
<body>
<h1><center>
<xsl:value-of select="QZReportData/QZReportTitle"/>
</center></h1>
<HR/>
<p>
<xsl:value-of select="QZReportData/QZReportTime"/><BR/>
<xsl:value-of select="QZReportData/QZReportVersion"/><BR/>
<xsl:value-of select="QZReportData/QZReportHSName"/><BR/>
<xsl:value-of select="QZReportData/QZReportHCID"/><BR/>
<BR/>
Report criteria:
</p>
<UL style="margin:0">
<xsl:for-each select="QZReportData/QZReportCriteria/QZReportOption">
<LI><xsl:value-of select="."/></LI>
</xsl:for-each>
</UL>
<BR/>
<center>
<table border="1" cellspacing="0">
<tr bgcolor="#000080">
<th colspan="15">
<font color="#FFFFFF">
<xsl:value-of select="QZReportData/VarnokTrackingTable/QZReportTableTitle"/>
</font></th></tr>
<TR bgcolor="#CCCCCC">
<th>Barcode</th>
<th>Action ID</th>
<th>Library</th>
<th>Tracking Policy</th>
<th>Due Back</th>
<th>Moved by</th>
<th>Current Location</th>
<th>Container</th>
<th>Source</th>
<th>Destination</th>
<th>Start Time</th>
<th>End Time</th>
<th>Job Status</th>
<th>Storage Policy</th>
<th>Copy</th>
</TR>
<xsl:for-each select="QZReportData/VarnokTrackingTable/VTMedia">
<TR><xsl:if test="VTMediaSide/@status='1'"> <xsl:attribute name="bgcolor">#CCFFCC</xsl:attribute> </xsl:if>
<xsl:if test="VTMediaSide/@status='2'"> <xsl:attribute name="bgcolor">#FFCC99</xsl:attribute> </xsl:if>
<xsl:if test="VTMediaSide/@status='7'"> <xsl:attribute name="bgcolor">#FFFF99</xsl:attribute> </xsl:if>
<xsl:if test="VTMediaSide/@status='5'"> <xsl:attribute name="bgcolor">#99FFFF</xsl:attribute> </xsl:if>
<xsl:if test="VTMediaSide/@status='4'"> <xsl:attribute name="bgcolor">#FF3366</xsl:attribute> </xsl:if>
<xsl:if test="VTMediaSide/@status='3'"> <xsl:attribute name="bgcolor">#CC99FF</xsl:attribute> </xsl:if>
<xsl:apply-templates/>

<td><xsl:value-of select="@barCode"/></td>
<td><xsl:value-of select="@actionId"/></td>
<td><xsl:value-of select="@library"/></td>
<td><xsl:value-of select="@policy"/></td>
<td><xsl:choose>
<xsl:when test="@dueback &lt; 0">Never</xsl:when>
<xsl:when test="@dueback=0">Now</xsl:when>
<xsl:otherwise><xsl:value-of select="@duebackTime"/></xsl:otherwise>
</xsl:choose>
</td>
<td><xsl:choose>
<xsl:when test="@policyId &gt; 0"><xsl:value-of select="@policy"/></xsl:when>
<xsl:when test="@jobId &gt; 0"><xsl:value-of select="@jobId"/></xsl:when>
<xsl:otherwise>N/A</xsl:otherwise>
</xsl:choose>
</td>
<td><xsl:value-of select="@current"/></td>
<td><xsl:value-of select="@container"/></td>
<td><xsl:value-of select="@source"/></td>
<td><xsl:value-of select="@destination"/></td>
<td><xsl:value-of select="@startTimeStr"/></td>
<td><xsl:value-of select="@endTimeStr"/></td>
<td><xsl:choose>
<xsl:when test="@endTime &gt; 0 and (@jobStatus div 4) mod 2 &gt;= 1">Failed</xsl:when>
<xsl:when test="@endTime &gt; 0 and (@jobStatus div 8) mod 2 &gt;= 1">Killed</xsl:when>
<xsl:when test="@endTime &gt; 0 and (@jobStatus div 2) mod 2 &gt;= 1">Completed</xsl:when>
<xsl:when test="@endTime &gt; 0 and (@jobStatus div 1) mod 2 &gt;= 1">Failed</xsl:when>
<xsl:when test="@endTime &lt;= 0 and @jobStatus=1">Running</xsl:when>
<xsl:when test="@endTime &lt;= 0 and @jobStatus=2">Waiting</xsl:when>
<xsl:when test="@endTime &lt;= 0 and @jobStatus=4">Failed</xsl:when>
<xsl:when test="@endTime &lt;= 0 and @jobStatus=8">Completed</xsl:when>
<xsl:otherwise>N/A</xsl:otherwise>
</xsl:choose>
</td>
<td><xsl:value-of select="@SP"/></td>
<td><xsl:value-of select="@copy"/></td>
</TR>
</xsl:for-each>
<xsl:if test="not(QZReportData/VarnokTrackingTable/VTMedia)">
<TR><td colspan="15">No media were found for the selected criteria.</td></TR>
</xsl:if>
</table>
</center>
<BR/><BR/><HR/><font size="1"/>
Notes:<xsl:if test="QZReportData/QZReportNote"><UL style="margin:0"><xsl:for-each select="QZReportData/QZReportNote"><LI><xsl:value-of select="."/></LI></xsl:for-each></UL></xsl:if>
<UL style="margin:0"><LI>Row colours show the status of the media:</LI></UL>
<table  align="center" border="1" cellpadding="4" cellspacing="0">
<tr>
<td bgcolor="#CCFFCC" valign="top" align="center" border="0" width="100"><font size="1">Active</font></td>
<td bgcolor="#FFCC99" valign="top" align="center" border="0" width="100"><font size="1">Full</font></td>
<td bgcolor="#FFFF99" valign="top" align="center" border="0" width="100"><font size="1">Appendable</font></td>
<td bgcolor="#99FFFF" valign="top" align="center" border="0" width="100"><font size="1">Spare</font></td>
<td bgcolor="#CC99FF" valign="top" align="center" border="0" width="100"><font size="1">Bad</font></td>
<td bgcolor="#FF3366" valign="top" align="center" border="0" width="100"><font size="1">Deprecated</font></td>
</tr>
</table>

</body>
</html>
</xsl:template>
</xsl:stylesheet>
