<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Command</name>
    <message>
        <source>&amp;File</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>開啟(&amp;O)</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>最近開啟(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>儲存(&amp;S)</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>另存為...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>結束(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編輯(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>復原(&amp;U)	Ctrl+Z</translation>
    </message>
    <message>
        <source>Cu&amp;t	Ctrl+X</source>
        <translation>剪下(&amp;T)	Ctrl+X</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>複製(&amp;C)	Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Paste	Ctrl+V</source>
        <translation>貼上(&amp;P)	Ctrl+V</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查詢</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替換</translation>
    </message>
    <message>
        <source>Add to book marks</source>
        <translation>新增到書籤</translation>
    </message>
    <message>
        <source>&amp;Tool</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>Handle</source>
        <translation>抓手</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Auto scroll</source>
        <translation>自動捲動</translation>
    </message>
    <message>
        <source>Convert...</source>
        <translation>轉換...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>檢視(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Toolbars and Docking Windows</source>
        <translation>工具列和停靠視窗(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>狀態列(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Application Look</source>
        <translation>應用程式外觀(&amp;A)</translation>
    </message>
    <message>
        <source>Windows &amp;2000</source>
        <translation>Windows &amp;2000</translation>
    </message>
    <message>
        <source>Office &amp;XP</source>
        <translation>Office &amp;XP</translation>
    </message>
    <message>
        <source>&amp;Windows XP</source>
        <translation>&amp;Windows XP</translation>
    </message>
    <message>
        <source>Office 200&amp;3</source>
        <translation>Office 200&amp;3</translation>
    </message>
    <message>
        <source>Visual Studio.NET 200&amp;5</source>
        <translation>Visual Studio.NET 200&amp;5</translation>
    </message>
    <message>
        <source>&amp;Blue Style</source>
        <translation>藍色樣式(&amp;B)</translation>
    </message>
    <message>
        <source>B&amp;lack Style</source>
        <translation>黑色樣式(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Silver Style</source>
        <translation>銀色樣式(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Aqua Style</source>
        <translation>Aqua 樣式(&amp;A)</translation>
    </message>
    <message>
        <source>Previous page image</source>
        <translation>上一頁面圖片</translation>
    </message>
    <message>
        <source>Next page image</source>
        <translation>下一頁面圖片</translation>
    </message>
    <message>
        <source>&amp;Go to...	Ctrl+G</source>
        <translation>轉到(&amp;G)...	Ctrl+G</translation>
    </message>
    <message>
        <source>Themes...</source>
        <translation>主題...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>幫助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About Folivra...</source>
        <translation>關於 Folivra(&amp;A)...</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>向上翻頁</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>向下翻頁</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>主題</translation>
    </message>
    <message>
        <source>Text files(*.txt)|*.txt|All files(*.*)|*.*||</source>
        <translation>文字檔案(*.txt)|*.txt|所有檔案(*.*)|*.*||</translation>
    </message>
    <message>
        <source>Open Txt Files.</source>
        <translation>開啟 Txt 檔案。</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Convert current document to images.</source>
        <translation>將當前文件轉換為圖片。</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>轉換</translation>
    </message>
    <message>
        <source>Save the active document</source>
        <translation>儲存當前文件</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents</source>
        <translation>結束應用程式；提示儲存文件</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Undo the last action</source>
        <translation>復原上一步操作</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Redo the previously undone action</source>
        <translation>重做上次復原的操作</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard</source>
        <translation>剪下所選內容並放到剪貼簿上</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪下</translation>
    </message>
    <message>
        <source>Insert Clipboard contents</source>
        <translation>插入剪貼簿內容</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message>
        <source>Find the specified text</source>
        <translation>查詢指定的文字</translation>
    </message>
    <message>
        <source>Replace specific text with different text</source>
        <translation>用其他文字替換指定的文字</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>顯示或隱藏狀態列</translation>
    </message>
    <message>
        <source>Toggle Status Bar</source>
        <translation>切換狀態列</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>顯示或隱藏工具列</translation>
    </message>
    <message>
        <source>Toggle ToolBar</source>
        <translation>切換工具列</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright</source>
        <translation>顯示程式資訊、版本號和版權</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Switch to the next window pane</source>
        <translation>切換到下一個視窗窗格</translation>
    </message>
    <message>
        <source>Next Pane</source>
        <translation>下一窗格</translation>
    </message>
    <message>
        <source>Switch back to the previous window pane</source>
        <translation>切換回上一個視窗窗格</translation>
    </message>
    <message>
        <source>Previous Pane</source>
        <translation>上一窗格</translation>
    </message>
    <message>
        <source>Customize the toolbar</source>
        <translation>自定義工具列</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>自定義</translation>
    </message>
    <message>
        <source>Empty the list of books opened lately</source>
        <translation>清空最近開啟的書的列表</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Go to a page or a percentage of the book</source>
        <translation>轉到書中的某一頁或某個百分比位置</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>轉到</translation>
    </message>
    <message>
        <source>Add current document to book marks</source>
        <translation>將當前文件新增到書籤</translation>
    </message>
    <message>
        <source>goto next page image</source>
        <translation>轉到下一頁面圖片</translation>
    </message>
    <message>
        <source>next image</source>
        <translation>下一圖片</translation>
    </message>
    <message>
        <source>goto previous page image</source>
        <translation>轉到上一頁面圖片</translation>
    </message>
    <message>
        <source>previous image</source>
        <translation>上一圖片</translation>
    </message>
    <message>
        <source>Handle tools</source>
        <translation>抓手工具</translation>
    </message>
    <message>
        <source>Selection tools</source>
        <translation>選擇工具</translation>
    </message>
    <message>
        <source>Scroll up one screen</source>
        <translation>向上滾動一屏</translation>
    </message>
    <message>
        <source>page up</source>
        <translation>向上翻頁</translation>
    </message>
    <message>
        <source>Scroll down one one screen</source>
        <translation>向下滾動一屏</translation>
    </message>
    <message>
        <source>page down</source>
        <translation>向下翻頁</translation>
    </message>
    <message>
        <source>Auto scroll down slowly</source>
        <translation>緩慢地自動向下捲動</translation>
    </message>
    <message>
        <source>Copy the selection and put it on the Clipboard</source>
        <translation>複製所選內容並放到剪貼簿上</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>image file(*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp||</source>
        <translation>圖片檔案(*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp||</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>目錄(&amp;C)</translation>
    </message>
    <message>
        <source>Ne&amp;xt chapter	Ctrl+PgDown</source>
        <translation>下一章(&amp;X)	Ctrl+PgDown</translation>
    </message>
    <message>
        <source>P&amp;revious chapter	Ctrl+PgUp</source>
        <translation>上一章(&amp;R)	Ctrl+PgUp</translation>
    </message>
    <message>
        <source>C&amp;hapter pattern...</source>
        <translation>章節模式(&amp;H)...</translation>
    </message>
    <message>
        <source>Show or hide the chapters of the book</source>
        <translation>顯示或隱藏書的章節</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>目錄</translation>
    </message>
    <message>
        <source>Go to the next chapter</source>
        <translation>轉到下一章</translation>
    </message>
    <message>
        <source>Next chapter</source>
        <translation>下一章</translation>
    </message>
    <message>
        <source>Go to the previous chapter</source>
        <translation>轉到上一章</translation>
    </message>
    <message>
        <source>Previous chapter</source>
        <translation>上一章</translation>
    </message>
    <message>
        <source>Give the pattern that chapter headings follow</source>
        <translation>指定章節標題所遵循的模式</translation>
    </message>
    <message>
        <source>Chapter pattern</source>
        <translation>章節模式</translation>
    </message>
    <message>
        <source>Find the next occurrence of the text</source>
        <translation>查詢文字的下一處</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>查詢下一個</translation>
    </message>
    <message>
        <source>Find the previous occurrence of the text</source>
        <translation>查詢文字的上一處</translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>查詢上一個</translation>
    </message>
    <message>
        <source>Scroll &amp;faster	+</source>
        <translation>自動捲動加快(&amp;F)	+</translation>
    </message>
    <message>
        <source>Scroll &amp;slower	-</source>
        <translation>自動捲動減慢(&amp;S)	-</translation>
    </message>
    <message>
        <source>&amp;Pause scrolling	P</source>
        <translation>暫停捲動(&amp;P)	P</translation>
    </message>
    <message>
        <source>S&amp;ystem</source>
        <translation>系統(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;Encoding</source>
        <translation>編碼(&amp;E)</translation>
    </message>
    <message>
        <source>T&amp;ypographic Line Breaking</source>
        <translation>排版斷行(&amp;Y)</translation>
    </message>
    <message>
        <source>Zoom &amp;in	Ctrl++</source>
        <translation>放大(&amp;I)	Ctrl++</translation>
    </message>
    <message>
        <source>Zoom &amp;out	Ctrl+-</source>
        <translation>縮小(&amp;O)	Ctrl+-</translation>
    </message>
    <message>
        <source>Act&amp;ual size	Ctrl+0</source>
        <translation>實際大小(&amp;U)	Ctrl+0</translation>
    </message>
    <message>
        <source>&amp;Fit width</source>
        <translation>適合寬度(&amp;F)</translation>
    </message>
    <message>
        <source>F&amp;ull screen	F11</source>
        <translation>全螢幕(&amp;U)	F11</translation>
    </message>
    <message>
        <source>&amp;Larger text	Ctrl+]</source>
        <translation>放大文字(&amp;L)	Ctrl+]</translation>
    </message>
    <message>
        <source>S&amp;maller text	Ctrl+[</source>
        <translation>縮小文字(&amp;M)	Ctrl+[</translation>
    </message>
    <message>
        <source>Read the book in the encoding its bytes show</source>
        <translation>按檔案位元組所顯示的編碼閱讀本書</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>&amp;Automatic (%1)</source>
        <translation>自動(&amp;A) (%1)</translation>
    </message>
    <message>
        <source>&amp;Automatic</source>
        <translation>自動(&amp;A)</translation>
    </message>
    <message>
        <source>Read the book in another encoding</source>
        <translation>用另一種編碼閱讀本書</translation>
    </message>
    <message>
        <source>Break lines between words, keep punctuation off line starts and justify lines</source>
        <translation>在詞與詞之間斷行，行首不放標點，並左右對齊</translation>
    </message>
    <message>
        <source>Typographic Line Breaking</source>
        <translation>排版斷行</translation>
    </message>
    <message>
        <source>Show the book on the whole screen</source>
        <translation>全螢幕顯示本書</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>Leave the full screen</source>
        <translation>離開全螢幕</translation>
    </message>
    <message>
        <source>Leave full screen</source>
        <translation>離開全螢幕</translation>
    </message>
    <message>
        <source>Show the pages larger</source>
        <translation>放大顯示頁面</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Show the pages smaller</source>
        <translation>縮小顯示頁面</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Show the pages at their own size</source>
        <translation>按頁面本身大小顯示</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>實際大小</translation>
    </message>
    <message>
        <source>Fit the page&apos;s width to the window</source>
        <translation>使頁面寬度符合視窗</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>適合寬度</translation>
    </message>
    <message>
        <source>Scroll faster automatically</source>
        <translation>加快自動捲動</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>加快</translation>
    </message>
    <message>
        <source>Scroll slower automatically</source>
        <translation>減慢自動捲動</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>減慢</translation>
    </message>
    <message>
        <source>Pause the automatic scroll or go on with it</source>
        <translation>暫停或繼續自動捲動</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Make the text of the theme larger</source>
        <translation>放大主題的文字</translation>
    </message>
    <message>
        <source>Larger text</source>
        <translation>放大文字</translation>
    </message>
    <message>
        <source>Make the text of the theme smaller</source>
        <translation>縮小主題的文字</translation>
    </message>
    <message>
        <source>Smaller text</source>
        <translation>縮小文字</translation>
    </message>
</context>
<context>
    <name>ReaderCommandLine</name>
    <message>
        <source>A reader for plain-text books.</source>
        <translation>純文字書籍閱讀器。</translation>
    </message>
    <message>
        <source>Text files: the first opens, the others go onto the recent list.</source>
        <translation>文字檔案：開啟第一個，其餘的放入最近閱讀列表。</translation>
    </message>
</context>
<context>
    <name>WindowCommands</name>
    <message>
        <source>Auto scroll paused</source>
        <translation>自動捲動已暫停</translation>
    </message>
    <message>
        <source>Auto scroll: %1 pixels a second</source>
        <translation>自動捲動：每秒 %1 像素</translation>
    </message>
</context>
<context>
    <name>folivra::CAboutDlg</name>
    <message>
        <source>About Folivra</source>
        <translation>關於 Folivra</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgConvert</name>
    <message>
        <source>Convert to Images</source>
        <translation>轉換為圖片</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>轉換</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>prefix of images:</source>
        <translation>圖片字首:</translation>
    </message>
    <message>
        <source>output path:</source>
        <translation>輸出路徑:</translation>
    </message>
    <message>
        <source>image type:</source>
        <translation>圖片類型:</translation>
    </message>
    <message>
        <source>progress:</source>
        <translation>進度:</translation>
    </message>
    <message>
        <source>The prefix name should not be empty!</source>
        <translation>字首名不能為空！</translation>
    </message>
    <message>
        <source>Invalid prefix name!</source>
        <translation>字首名無效！</translation>
    </message>
    <message>
        <source>Invalid output path!</source>
        <translation>輸出路徑無效！</translation>
    </message>
    <message>
        <source>There is no book to convert.</source>
        <translation>沒有可轉換的書。</translation>
    </message>
    <message>
        <source>The conversion could not be started.</source>
        <translation>無法開始轉換。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Conversion finished.</source>
        <translation>轉換完成。</translation>
    </message>
    <message>
        <source>Conversion cancelled.</source>
        <translation>轉換已取消。</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;.
%2
%3 of %4 pages were written.</source>
        <translation>無法寫入「%1」。
%2
已寫入 %3 / %4 頁。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgCustomize</name>
    <message>
        <source>Customize</source>
        <translation>自定義</translation>
    </message>
    <message>
        <source>&amp;Add &gt;</source>
        <translation>新增(&amp;A) &gt;</translation>
    </message>
    <message>
        <source>&lt; &amp;Remove</source>
        <translation>&lt; 移除(&amp;R)</translation>
    </message>
    <message>
        <source>Se&amp;parator</source>
        <translation>分隔符(&amp;P)</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>上移(&amp;U)</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>下移(&amp;D)</translation>
    </message>
    <message>
        <source>Re&amp;set</source>
        <translation>重置(&amp;S)</translation>
    </message>
    <message>
        <source>C&amp;ommands:</source>
        <translation>命令(&amp;O):</translation>
    </message>
    <message>
        <source>&amp;Toolbar buttons:</source>
        <translation>工具列按鈕(&amp;T):</translation>
    </message>
    <message>
        <source>— Separator —</source>
        <translation>— 分隔符 —</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgFont</name>
    <message>
        <source>Font</source>
        <translation>字型</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗體</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜體</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>字型:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小:</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>示例</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgFormDisplay</name>
    <message>
        <source>solid color</source>
        <translation>純色</translation>
    </message>
    <message>
        <source>texture:</source>
        <translation>紋理:</translation>
    </message>
    <message>
        <source>has lines</source>
        <translation>帶橫線</translation>
    </message>
    <message>
        <source>none</source>
        <translation>無</translation>
    </message>
    <message>
        <source>right-bottom</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>left-bottom</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>right-top</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>left-top</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>background:</source>
        <translation>背景:</translation>
    </message>
    <message>
        <source>line color:</source>
        <translation>橫線顏色:</translation>
    </message>
    <message>
        <source>line width:</source>
        <translation>橫線寬度:</translation>
    </message>
    <message>
        <source>display page no:</source>
        <translation>顯示頁碼:</translation>
    </message>
    <message>
        <source>The texture path is too long: a theme keeps at most %1 characters.</source>
        <translation>紋理路徑太長：主題最多儲存 %1 個字元。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgFormMark</name>
    <message>
        <source>Enter an integer.</source>
        <translation>請輸入一個整數。</translation>
    </message>
    <message>
        <source>center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>user</source>
        <translation>自定義</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Remarks: The image with alpha channel is the best image for warter mark.</source>
        <translation>備註：帶 Alpha 通道的圖片最適合用作浮水印。</translation>
    </message>
    <message>
        <source>Water Mark:</source>
        <translation>浮水印:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>位置:</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>(px)</source>
        <translation>(畫素)</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>The water mark path is too long: a theme keeps at most %1 characters.</source>
        <translation>浮水印路徑太長：主題最多儲存 %1 個字元。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgFormPage</name>
    <message>
        <source>page:</source>
        <translation>頁面:</translation>
    </message>
    <message>
        <source>page width:</source>
        <translation>頁面寬度:</translation>
    </message>
    <message>
        <source>(&gt;100px)</source>
        <translation>(&gt;100畫素)</translation>
    </message>
    <message>
        <source>page height:</source>
        <translation>頁面高度:</translation>
    </message>
    <message>
        <source>page gap:</source>
        <translation>頁間距:</translation>
    </message>
    <message>
        <source>(px)</source>
        <translation>(畫素)</translation>
    </message>
    <message>
        <source>page margin:</source>
        <translation>頁邊距:</translation>
    </message>
    <message>
        <source>left:</source>
        <translation>左:</translation>
    </message>
    <message>
        <source>top:</source>
        <translation>上:</translation>
    </message>
    <message>
        <source>right:</source>
        <translation>右:</translation>
    </message>
    <message>
        <source>bottom:</source>
        <translation>下:</translation>
    </message>
    <message>
        <source>Page width value is too small.</source>
        <translation>頁面寬度值太小。</translation>
    </message>
    <message>
        <source>Page height value is too small.</source>
        <translation>頁面高度值太小。</translation>
    </message>
    <message>
        <source>The page is too large: its width times its height may be at most %1 pixels.</source>
        <translation>頁面太大：寬度乘以高度最多為 %1 畫素。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgFormText</name>
    <message>
        <source>select</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Insert blanks before paragraph.</source>
        <translation>段首插入空格。</translation>
    </message>
    <message>
        <source>font:</source>
        <translation>字型:</translation>
    </message>
    <message>
        <source>text horz scale:</source>
        <translation>文字水平縮放:</translation>
    </message>
    <message>
        <source>line spacing:</source>
        <translation>行距:</translation>
    </message>
    <message>
        <source>Tab width:</source>
        <translation>製表符寬度:</translation>
    </message>
    <message>
        <source>(blanks)</source>
        <translation>(空格)</translation>
    </message>
    <message>
        <source>text color:</source>
        <translation>文字顏色:</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Font name: %1
Font size: %2px
Bold: %3
Italic: %4</source>
        <translation>字型名稱：%1
字號：%2畫素
粗體：%3
斜體：%4</translation>
    </message>
    <message>
        <source>The %1 must be from %2 to %3.</source>
        <translation>%1必須在 %2 到 %3 之間。</translation>
    </message>
    <message>
        <source>horizontal scale</source>
        <translation>水平縮放</translation>
    </message>
    <message>
        <source>line spacing</source>
        <translation>行距</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgNewBook</name>
    <message>
        <source>New book</source>
        <translation>新書</translation>
    </message>
    <message>
        <source>name:</source>
        <translation>名稱:</translation>
    </message>
    <message>
        <source>file path:</source>
        <translation>檔案路徑:</translation>
    </message>
    <message>
        <source>position:</source>
        <translation>位置:</translation>
    </message>
    <message>
        <source>folder:</source>
        <translation>資料夾:</translation>
    </message>
    <message>
        <source>You should select a folder.</source>
        <translation>請選擇一個資料夾。</translation>
    </message>
    <message>
        <source>The Name should not be empty!</source>
        <translation>名稱不能為空！</translation>
    </message>
    <message>
        <source>This folder holds as many book marks as can be kept. Choose another folder.</source>
        <translation>此資料夾中的書籤已達上限。請選擇其他資料夾。</translation>
    </message>
    <message>
        <source>The file path is too long to be kept in the book marks.</source>
        <translation>檔案路徑太長，無法儲存在書籤中。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgPropBook</name>
    <message>
        <source>Properities</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>name:</source>
        <translation>名稱:</translation>
    </message>
    <message>
        <source>file path:</source>
        <translation>檔案路徑:</translation>
    </message>
    <message>
        <source>position:</source>
        <translation>位置:</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgPropFolder</name>
    <message>
        <source>Properties</source>
        <translation>屬性</translation>
    </message>
    <message>
        <source>name:</source>
        <translation>名稱:</translation>
    </message>
    <message>
        <source>The name should not be empty.</source>
        <translation>名稱不能為空。</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgSetting</name>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>themes:</source>
        <translation>主題:</translation>
    </message>
</context>
<context>
    <name>folivra::CDlgTheme</name>
    <message>
        <source>Theme</source>
        <translation>主題</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>頁面</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>顯示</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Water Mark</source>
        <translation>浮水印</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>theme name:</source>
        <translation>主題名稱:</translation>
    </message>
    <message>
        <source>The name can&apos;t be empty.</source>
        <translation>名稱不能為空。</translation>
    </message>
    <message>
        <source>The theme cannot be kept as it is: %1.</source>
        <translation>無法依原樣保留此主題：%1。</translation>
    </message>
</context>
<context>
    <name>folivra::CEditBrowser</name>
    <message>
        <source>Browse</source>
        <translation>瀏覽</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Select image path</source>
        <translation>選擇圖片路徑</translation>
    </message>
</context>
<context>
    <name>folivra::CFileView</name>
    <message>
        <source>Book Marks</source>
        <translation>書籤</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>資源管理器</translation>
    </message>
    <message>
        <source>&amp;Open (double click)</source>
        <translation>開啟(雙擊)(&amp;O)</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新建資料夾</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>刪除(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Properities...</source>
        <translation>屬性(&amp;P)...</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; holds %2. Remove it with everything in it?</source>
        <translation>資料夾「%1」中有%2。要刪除它及其中的所有內容嗎？</translation>
    </message>
    <message>
        <source>a book mark</source>
        <translation>一個書籤</translation>
    </message>
    <message>
        <source>%1 book marks</source>
        <translation>%1 個書籤</translation>
    </message>
    <message>
        <source>This folder holds as many book marks as can be kept. Choose another folder.</source>
        <translation>此資料夾中的書籤已達上限。請選擇其他資料夾。</translation>
    </message>
</context>
<context>
    <name>folivra::CMainFrame</name>
    <message>
        <source>The file does not exist.</source>
        <translation>該檔案不存在。</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>這是一個資料夾，不是檔案。</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>這不是普通檔案。</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>無法讀取該檔案。</translation>
    </message>
    <message>
        <source>book marks</source>
        <translation>書籤</translation>
    </message>
    <message>
        <source>toolbar</source>
        <translation>工具列</translation>
    </message>
    <message>
        <source>The watermark &quot;%1&quot; cannot be read; the pages are shown without it.</source>
        <translation>無法讀取浮水印「%1」；頁面將不帶浮水印顯示。</translation>
    </message>
    <message>
        <source>The paper texture &quot;%1&quot; cannot be read; the pages are shown without it.</source>
        <translation>無法讀取紙張紋理「%1」；頁面將不帶紋理顯示。</translation>
    </message>
    <message>
        <source>themes</source>
        <translation>主題</translation>
    </message>
    <message>
        <source>There is not enough memory to lay this book out in the theme &quot;%1&quot;. %2</source>
        <translation>記憶體不足，無法用主題「%1」排版這本書。%2</translation>
    </message>
    <message>
        <source>It keeps the theme it had.</source>
        <translation>它保留原來的主題。</translation>
    </message>
    <message>
        <source>The book was closed.</source>
        <translation>這本書已關閉。</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;.
There is not enough memory for this book.</source>
        <translation>無法開啟「%1」。
記憶體不足，無法容納這本書。</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>無法開啟「%1」：%2</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;.
%2</source>
        <translation>無法開啟「%1」。
%2</translation>
    </message>
    <message>
        <source>The book read last, &quot;%1&quot;, is not there any more.</source>
        <translation>上次閱讀的書「%1」已不存在。</translation>
    </message>
    <message>
        <source>reading places</source>
        <translation>閱讀位置</translation>
    </message>
    <message>
        <source>Converting: %1 of %2 pages written</source>
        <translation>正在轉換：已寫入 %1 / %2 頁</translation>
    </message>
    <message>
        <source>window layout</source>
        <translation>視窗配置</translation>
    </message>
    <message>
        <source>look</source>
        <translation>外觀</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>last folder</source>
        <translation>上次的資料夾</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not there any more: it was taken off the recent books.</source>
        <translation>「%1」已不存在，已從最近閱讀的書中移除。</translation>
    </message>
    <message>
        <source>%1 recent books are not there any more: they were taken off the list.</source>
        <translation>最近閱讀的書中有 %1 本已不存在，已從列表中移除。</translation>
    </message>
    <message>
        <source>Go to</source>
        <translation>轉到</translation>
    </message>
    <message>
        <source>Page (1 to %1) or percentage (such as 50%):</source>
        <translation>頁碼（1 到 %1）或百分比（如 50%）：</translation>
    </message>
    <message>
        <source>Give a page from 1 to %1, or a percentage from 0% to 100%.</source>
        <translation>請輸入 1 到 %1 之間的頁碼，或 0% 到 100% 之間的百分比。</translation>
    </message>
    <message>
        <source>Text size: %1 pixels</source>
        <translation>文字大小：%1 像素</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; again.
%2</source>
        <translation>無法重新讀取「%1」。
%2</translation>
    </message>
    <message>
        <source>The file holds %1 control characters (such as NUL); they are shown as �</source>
        <translation>檔案中有 %1 個控制字元（如 NUL），顯示為 �</translation>
    </message>
    <message>
        <source>No installed font has %1 (%2); install e.g. %3</source>
        <translation>沒有已安裝的字型包含 %1（%2）；可安裝例如 %3</translation>
    </message>
    <message>
        <source>Left off the recent list, since they cannot be read: %1</source>
        <translation>以下檔案無法讀取，未放入最近閱讀列表：%1</translation>
    </message>
    <message>
        <source>You have no permission to read it.</source>
        <translation>沒有讀取它的權限。</translation>
    </message>
    <message>
        <source>Its path runs in a loop of symbolic links.</source>
        <translation>它的路徑在符號連結中循環。</translation>
    </message>
    <message>
        <source>Its path is too long.</source>
        <translation>它的路徑太長。</translation>
    </message>
    <message>
        <source>The file is %1 or larger.</source>
        <translation>該檔案為 %1 或更大。</translation>
    </message>
    <message>
        <source>The watermark &quot;%1&quot; is %2 x %3 pixels, more than the %4 a picture may have for these pages; the pages are shown without it.</source>
        <translation>浮水印「%1」為 %2 x %3 像素，超過了這些頁面的圖片最多可有的 %4 像素；頁面將不帶浮水印顯示。</translation>
    </message>
    <message>
        <source>The paper texture &quot;%1&quot; is %2 x %3 pixels, more than the %4 a picture may have for these pages; the pages are shown without it.</source>
        <translation>紙張紋理「%1」為 %2 x %3 像素，超過了這些頁面的圖片最多可有的 %4 像素；頁面將不帶紋理顯示。</translation>
    </message>
    <message>
        <source>The watermark &quot;%1&quot; cannot be decoded (it is damaged, cut short or no picture of its kind); the pages are shown without it.</source>
        <translation>無法解碼浮水印「%1」（它已損壞、不完整或不是該類型的圖片）；頁面將不帶浮水印顯示。</translation>
    </message>
    <message>
        <source>The paper texture &quot;%1&quot; cannot be decoded (it is damaged, cut short or no picture of its kind); the pages are shown without it.</source>
        <translation>無法解碼紙張紋理「%1」（它已損壞、不完整或不是該類型的圖片）；頁面將不帶紋理顯示。</translation>
    </message>
    <message>
        <source>The watermark &quot;%1&quot; is no .png, .jpg or .bmp file; the pages are shown without it.</source>
        <translation>浮水印「%1」不是 .png、.jpg 或 .bmp 檔案；頁面將不帶浮水印顯示。</translation>
    </message>
    <message>
        <source>The paper texture &quot;%1&quot; is no .png, .jpg or .bmp file; the pages are shown without it.</source>
        <translation>紙張紋理「%1」不是 .png、.jpg 或 .bmp 檔案；頁面將不帶紋理顯示。</translation>
    </message>
    <message>
        <source>The theme &quot;%1&quot; is out of bounds: %2. It is shown within them.</source>
        <translation>主題「%1」超出範圍：%2。將依範圍內最接近的值顯示。</translation>
    </message>
</context>
<context>
    <name>folivra::CViewTree</name>
    <message>
        <source>The name should not be empty string!</source>
        <translation>名稱不能為空字串！</translation>
    </message>
</context>
<context>
    <name>folivra::ColorButton</name>
    <message>
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>其他</translation>
    </message>
</context>
<context>
    <name>folivra::ContentsPane</name>
    <message>
        <source>Contents</source>
        <translation>目錄</translation>
    </message>
    <message>
        <source>Chapter pattern</source>
        <translation>章節模式</translation>
    </message>
    <message>
        <source>A regular expression that finds chapter headings in short lines.
Empty: the headings found by the reader itself (Chapter 1, 第一章, ...).</source>
        <translation>在短行中查詢章節標題的正則表示式。
留空：使用閱讀器自己找到的標題（Chapter 1、第一章……）。</translation>
    </message>
    <message>
        <source>Only for this book</source>
        <translation>僅用於這本書</translation>
    </message>
    <message>
        <source>This is not a regular expression the reader understands.</source>
        <translation>這不是閱讀器能理解的正則表示式。</translation>
    </message>
</context>
<context>
    <name>folivra::FindBar</name>
    <message>
        <source>Find</source>
        <translation>查詢</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一個</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一個</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>區分大小寫</translation>
    </message>
    <message>
        <source>Full/half width alike</source>
        <translation>全形半形視為相同</translation>
    </message>
    <message>
        <source>Full-width and half-width forms match each other</source>
        <translation>全形和半形形式互相匹配</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>未找到</translation>
    </message>
    <message>
        <source>went on from the start</source>
        <translation>已從開頭繼續</translation>
    </message>
    <message>
        <source>went on from the end</source>
        <translation>已從末尾繼續</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>第 %1 / %2 個</translation>
    </message>
    <message>
        <source>1 hit</source>
        <translation>1 處匹配</translation>
    </message>
    <message>
        <source>%1 hits</source>
        <translation>%1 處匹配</translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation>正在計數...</translation>
    </message>
</context>
<context>
    <name>folivra::FrameChrome</name>
    <message>
        <source>Open a book opened lately</source>
        <translation>開啟最近開啟過的書</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>Customize...</source>
        <translation>自定義...</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就緒</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
</context>
<context>
    <name>folivra::GoToPage</name>
    <message>
        <source>page %1 / %2   %3%</source>
        <translation>第 %1 / %2 頁   %3%</translation>
    </message>
</context>
<context>
    <name>folivra::QtSettingsStore</name>
    <message>
        <source>NUL bytes</source>
        <translation>空位元組</translation>
    </message>
    <message>
        <source>a quote left open</source>
        <translation>未閉合的引號</translation>
    </message>
    <message>
        <source>Some settings in %1 could not be read (%2). No copy of the file could be kept, so it is left as it is.</source>
        <translation>%1 中的部分設定無法讀取（%2）。無法保留該檔案的副本，因此保持原樣。</translation>
    </message>
    <message>
        <source>Some settings in %1 could not be read (%2). The file as it was is kept in %3.</source>
        <translation>%1 中的部分設定無法讀取（%2）。原檔案已儲存在 %3。</translation>
    </message>
    <message>
        <source>No copy of the damaged file could be kept beside it.</source>
        <translation>無法在旁邊保留損壞檔案的副本。</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>無法寫入該檔案。</translation>
    </message>
    <message>
        <source>Another Folivra process kept the settings locked; saving is tried again later.</source>
        <translation>另一個 Folivra 處理程序一直鎖定著設定；稍後將再次嘗試儲存。</translation>
    </message>
    <message>
        <source>the end of the file, cut off</source>
        <translation>檔案末尾（已被截斷）</translation>
    </message>
    <message>
        <source>the end of the file, cut off in %1</source>
        <translation>檔案末尾（在 %1 處被截斷）</translation>
    </message>
    <message>
        <source>lines that are not settings</source>
        <translation>不是設定的行</translation>
    </message>
    <message>
        <source>Some settings in %1 could not be read (%2). The file is left as it is.</source>
        <translation>%1 中的部分設定無法讀取（%2）。該檔案保持原樣。</translation>
    </message>
</context>
<context>
    <name>folivra::SaveReporter</name>
    <message>
        <source>The %1 could not be saved to %2:
%3

Changes made to them since the last save are lost.</source>
        <translation>無法將%1儲存到 %2：
%3

自上次儲存以來所做的更改已丟失。</translation>
    </message>
    <message>
        <source>Not saved: %1 (%2)</source>
        <translation>未儲存：%1（%2）</translation>
    </message>
    <message>
        <source>the settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>The settings could not be written.</source>
        <translation>無法寫入設定。</translation>
    </message>
    <message>
        <source> and </source>
        <translation>和</translation>
    </message>
</context>
<context>
    <name>folivra::ThemeFaultMessage</name>
    <message>
        <source>its font size is %1 pixels, outside %2 to %3</source>
        <translation>字級為 %1 像素，不在 %2 到 %3 之間</translation>
    </message>
    <message>
        <source>its horizontal scale is %1, outside %2 to %3</source>
        <translation>水平縮放為 %1，不在 %2 到 %3 之間</translation>
    </message>
    <message>
        <source>its line spacing is %1, outside %2 to %3</source>
        <translation>行距為 %1，不在 %2 到 %3 之間</translation>
    </message>
    <message>
        <source>its page width is %1 pixels, outside %2 to %3</source>
        <translation>頁面寬度為 %1 像素，不在 %2 到 %3 之間</translation>
    </message>
    <message>
        <source>its page height is %1 pixels, outside %2 to %3</source>
        <translation>頁面高度為 %1 像素，不在 %2 到 %3 之間</translation>
    </message>
    <message>
        <source>its page has %1 pixels, more than %2</source>
        <translation>頁面有 %1 像素，超過了 %2</translation>
    </message>
    <message>
        <source>its left margin is %1 pixels, below 0</source>
        <translation>左邊界為 %1 像素，小於 0</translation>
    </message>
    <message>
        <source>its top margin is %1 pixels, below 0</source>
        <translation>上邊界為 %1 像素，小於 0</translation>
    </message>
    <message>
        <source>its right margin is %1 pixels, below 0</source>
        <translation>右邊界為 %1 像素，小於 0</translation>
    </message>
    <message>
        <source>its bottom margin is %1 pixels, below 0</source>
        <translation>下邊界為 %1 像素，小於 0</translation>
    </message>
    <message>
        <source>its page gap is %1 pixels, outside %2 to %3</source>
        <translation>頁間距為 %1 像素，不在 %2 到 %3 之間</translation>
    </message>
    <message>
        <source>its margins leave %1 pixels across the page for the text, less than an em of its font (%2)</source>
        <translation>邊界只給文字留下 %1 像素的寬度，不足字型的一個字寬（%2）</translation>
    </message>
    <message>
        <source>its margins leave %1 pixels down the page for the text, less than a line of its font (%2)</source>
        <translation>邊界只給文字留下 %1 像素的高度，不足字型的一行（%2）</translation>
    </message>
</context>
</TS>
